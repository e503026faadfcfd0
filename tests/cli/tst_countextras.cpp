// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count: custom text blocks, frequency lists, the progress bar, the output-file
// rules and Ctrl+C handling.
#include "CliApp.h"
#include "CliRun.h"
#include "InterruptGuard.h"
#include "ProgressBar.h"
#include "workflow/Pipeline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// In-process tests of the count subcommand. Each case calls tw::cli::run with two text streams and
// reads back the JSON, the list files or stderr. All fixtures live in one temporary folder that
// lasts for the whole test object.
class TestCountExtras : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void customBlocks_data();
    void customBlocks();
    void frequencyLists_data();
    void frequencyLists();
    void listLinesAndEncoding_data();
    void listLinesAndEncoding();
    void outputFilesAreNotReplaced_data();
    void outputFilesAreNotReplaced();
    void usageErrors_data();
    void usageErrors();
    void progressBar_data();
    void progressBar();
    void progressLine_data();
    void progressLine();
    void firstInterruptCancelsSecondKills();

private:
    // Runs "tallywise-cli count" followed by args and returns its exit code. out and err may be
    // null when the caller doesn't need that stream.
    int run(const QStringList& args, QString* out, QString* err);
    QString file(const QString& name, const QByteArray& content);
    // Shared by every test function and every data row, and removed only when the test object is
    // destroyed. A file written by one row is still there for the next, which is why some tests
    // delete their outputs first or pass --force.
    QTemporaryDir m_dir;
};

// Fixes the default QLocale for the in-process runs, so formatting that uses a default locale
// doesn't depend on the machine running the tests.
void TestCountExtras::initTestCase() { QLocale::setDefault(QLocale::c()); }

// The streams write into local strings. They are copied out only after flushing, because
// QTextStream buffers and an unflushed stream can leave the strings short or empty.
int TestCountExtras::run(const QStringList& args, QString* out, QString* err)
{
    QString o, e;
    QTextStream so(&o), se(&e);
    // The program name and the subcommand are put in front, so callers pass only options and
    // paths.
    const int rc = tw::cli::run(QStringList{"tallywise-cli", "count"} + args, so, se);
    so.flush();
    se.flush();
    if (out)
        *out = o;
    if (err)
        *err = e;
    return rc;
}

// Writes content under name in m_dir through tw::test::writeFixture and returns the path that
// helper gives back. Rows reuse names such as blocks.txt and in.txt.
QString TestCountExtras::file(const QString& name, const QByteArray& content)
{
    return tw::test::writeFixture(m_dir, name, content);
}

// The three counts are kept as strings and compared as QString::number of the JSON values. A
// missing key reads as 0 and shows up as "0".
void TestCountExtras::customBlocks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("script");  // contents of a .tas file given with --script
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("chars");
    QTest::addColumn<QString>("charsSpaces");
    // The text is 27 characters long. Extracting {hello} and {world} keeps the braces: 7 + 7 = 14
    // characters, with no space between the blocks, and 2 words. Removing them leaves "abc  def
    // ghi": 3 words, 9 letters and 13 characters with spaces.
    const QByteArray braces = "abc {hello} def {world} ghi";
    // The 13 characters outside the blocks become spaces and are taken off again.
    QTest::newRow("extract") << braces << QStringList{"--blocks-start", "{", "--blocks-end", "}"} << QString() << "2"
                             << "14" << "14";
    // No start or end text is given here, yet the expected counts are those of the explicit "{" /
    // "}" row.
    QTest::newRow("extract, default texts") << braces << QStringList{"--line-by-line"} << QString() << "2" << "14"
                                            << "14";
    // Removal keeps the spaces on both sides of each block. That is why characters with spaces is
    // 13, not 11.
    QTest::newRow("remove") << braces << QStringList{"--blocks-remove"} << QString() << "3" << "9" << "13";
    // In extract mode (no --blocks-remove), a start text that never occurs leaves nothing to
    // count, so all three counts are 0 and the run still exits 0.
    QTest::newRow("start text never found") << braces << QStringList{"--blocks-start", "<"} << QString() << "0"
                                            << "0" << "0";
    // Without --block-match-case, the lowercase "a" … "b" pair also opens and closes a block. The
    // word count doubles from the 3 of "A yes B" in the next row to 6.
    QTest::newRow("ignoring case") << QByteArray("xA yes B a no b") << QStringList{"--blocks-start", "A", "--blocks-end", "B"}
                                   << QString() << "6" << "9" << "13";
    // Only "A yes B" matches: 3 words, 5 letters and 7 characters with the two spaces.
    QTest::newRow("matching case") << QByteArray("xA yes B a no b")
                                   << QStringList{"--blocks-start", "A", "--blocks-end", "B", "--block-match-case"}
                                   << QString() << "3" << "5" << "7";
    // An empty end text together with --line-by-line makes each block run from "#" to the end of
    // its line, across the CRLF-separated lines.
    QTest::newRow("line by line, # to the line end")
        << QByteArray("one # two\r\nthree # four five\r\nsix # seven") << QStringList{"--blocks-start", "#", "--blocks-end", "", "--line-by-line"}
        << QString() << "3" << "13" << "16";
    // "<" never occurs, so removal changes nothing. Only --remove-trailing-spaces acts: "a
    // \r\nb" is 7 characters, and dropping the three trailing spaces leaves 4.
    QTest::newRow("trailing spaces removed") << QByteArray("a   \r\nb") << QStringList{"--blocks-remove", "--blocks-start", "<",
                                                                                       "--remove-trailing-spaces"}
                                             << QString() << "2" << "2" << "4";
    // Commands are applied in order, each to the text the previous one left. action:1 removes the
    // braces and leaves "abc  def  ghi" (the "remove" row's result). action:0 then extracts
    // "d"…"f", leaving "def": 1 word and 3 characters.
    QTest::newRow("script of two commands")
        << braces << QStringList{}
        << "[begin]\n action:1\n removespaces:0\n linebreaks:0\n start:{\n end:}\n[end]\n"
           "[begin]\n action:0\n removespaces:0\n linebreaks:0\n start:d\n end:f\n[end]\n"
        << "1" << "3" << "3";
    // The second command has no linebreaks line, so it is not valid. Only the first command takes
    // effect, which gives the "remove" row's 3/9/13, and the run still exits 0.
    QTest::newRow("script stops at an invalid command")
        << braces << QStringList{}
        << "[begin]\naction:1\nremovespaces:0\nlinebreaks:0\nstart:{\nend:}\n[end]\n"
           "[begin]\naction:0\nremovespaces:0\nstart:d\nend:f\n[end]\n"
        << "3" << "9" << "13";
}

void TestCountExtras::customBlocks()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QFETCH(QString, script);
    QFETCH(QString, words);
    QFETCH(QString, chars);
    QFETCH(QString, charsSpaces);
    // A script file is written and passed only for rows that have one. Other rows rely on the
    // block options alone.
    if (!script.isEmpty())
        options << QStringLiteral("--script") << file(QStringLiteral("blocks.tas"), script.toUtf8());
    QString out, err;
    // JSON output is requested so the counts can be read by key. --quiet keeps stderr free of
    // notes.
    QCOMPARE(run(QStringList{"--quiet", "--format", "json"} + options + QStringList{file("blocks.txt", text)}, &out,
                 &err),
             0);
    // One input file per run, so its counts are the first element of "files".
    const QJsonObject row =
        QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("files")).toArray().at(0).toObject();
    QCOMPARE(QString::number(row.value(QStringLiteral("Only words")).toInt()), words);
    QCOMPARE(QString::number(row.value(QStringLiteral("Characters")).toInt()), chars);
    QCOMPARE(QString::number(row.value(QStringLiteral("Characters & spaces")).toInt()), charsSpaces);
}

// Both lists are expected as "count<TAB>text" lines ending in CRLF. Without --case-sensitive,
// items are lowercased: hello appears once in a.txt and twice in b.txt, giving 3. The sentence
// "hello world" comes once from each file, giving 2.
void TestCountExtras::frequencyLists_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("sentences");
    // Hello once and hello twice in two files: one item, or two when case-sensitive.
    QTest::newRow("most frequent first") << QStringList{} << "3\thello\r\n2\tworld\r\n1\tbye\r\n"
                                         << "2\thello world\r\n1\tbye hello\r\n";
    // With case kept, "Hello" and "hello" are separate items: hello 2 and Hello 1. The tie between
    // world and hello (both 2) is expected in the order shown.
    QTest::newRow("case sensitive") << QStringList{"--case-sensitive"}
                                    << "2\tworld\r\n2\thello\r\n1\tHello\r\n1\tBye\r\n"
                                    << "1\tHello world\r\n1\thello world\r\n1\tBye hello\r\n";
    // Stored settings set through --option choose the sort. With Tag=2, items come alphabetically
    // and each keeps its count.
    QTest::newRow("sort state of the settings: by text, ascending")
        << QStringList{"--option", "ListWords.Tag=2", "--option", "ListSentences.Tag=2"}
        << "1\tbye\r\n3\thello\r\n2\tworld\r\n"
        << "1\tbye hello\r\n2\thello world\r\n";
    // Both lists are expected exactly as in the default row, even though these stored settings are
    // false. Naming --words and --sentences is enough to get them.
    QTest::newRow("switched on although the settings have them off")
        << QStringList{"--option", "BoxAnalyzeTextStatistics=false", "--option", "BoxAutoAnalyzeFiles=false"}
        << "3\thello\r\n2\tworld\r\n1\tbye\r\n"
        << "2\thello world\r\n1\tbye hello\r\n";
}

void TestCountExtras::frequencyLists()
{
    QFETCH(QStringList, options);
    QFETCH(QString, words);
    QFETCH(QString, sentences);
    // Trailing spaces: a delimiter that ends a text would belong to its last word.
    const QString a = file(QStringLiteral("a.txt"), "Hello world. ");
    const QString b = file(QStringLiteral("b.txt"), "hello world! Bye hello ");
    const QString wordsFile = m_dir.filePath(QStringLiteral("words.txt"));
    const QString sentencesFile = m_dir.filePath(QStringLiteral("sentences.txt"));
    // Both list files keep the same names across rows in the shared folder. Deleting them first
    // avoids the "already exists" refusal (exit 2) that outputFilesAreNotReplaced checks.
    QFile::remove(wordsFile);
    QFile::remove(sentencesFile);
    QString err;
    QCOMPARE(run(QStringList{"--quiet", "--words", wordsFile, "--sentences", sentencesFile} + options + QStringList{a, b},
                 nullptr, &err),
             0);
    // Builds the expected file bytes: the FF FE mark followed by the raw UTF-16 code units of s,
    // two bytes per unit.
    auto utf16 = [](const QString& s) {
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return bytes;
    };
    QFile w(wordsFile), s(sentencesFile);
    QVERIFY(w.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
    // The whole file is compared, not just a prefix: mark, order, counts, tabs and CRLFs.
    QCOMPARE(w.readAll(), utf16(words));
    QCOMPARE(s.readAll(), utf16(sentences));
}

// Checks only how each output file starts, plus the line structure of the sentence list. The whole
// content is not compared.
void TestCountExtras::listLinesAndEncoding_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sentences");  // the file's bytes
    QTest::addColumn<QByteArray>("stats");      // how the statistics export starts
    // A break before a sentence's first word stays in the sentence.
    const QByteArray broken = "(\r\nOne sentence.) Another\none.";
    QTest::newRow("UTF-16, a break in a sentence is a space")
        << broken << QStringList{} << QByteArray("\xFF\xFE" "1\0\t\0", 6) << QByteArray("\xFF\xFE" "T\0a\0", 6);
    // --encoding utf-8 writes plain UTF-8 with no byte-order mark, for both the list and the
    // statistics export.
    QTest::newRow("UTF-8") << broken << QStringList{"--encoding", "utf-8"}
                           << QByteArray("1\t( one sentence\r\n1\t) another\r\n1\tone\r\n")
                           << QByteArray("Tallywise generated statistics");
    // The spelling "UTF8" is accepted as well. The lowercased accented letters come out as the
    // same two-byte UTF-8 sequences as in the input.
    QTest::newRow("UTF-8, a name with accents") << QByteArray("Caf\xC3\xA9 cr\xC3\xA8me.")
                                                << QStringList{"--encoding", "UTF8"}
                                                << QByteArray("1\tcaf\xC3\xA9 cr\xC3\xA8me\r\n")
                                                << QByteArray("Tallywise generated statistics");
}

void TestCountExtras::listLinesAndEncoding()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sentences);
    QFETCH(QByteArray, stats);
    const QString sentencesFile = m_dir.filePath(QStringLiteral("lines-sentences.txt"));
    const QString statsFile = m_dir.filePath(QStringLiteral("lines-stats.txt"));
    QString err;
    // --force is needed because every row writes to the same two file names in the shared folder.
    QCOMPARE(run(QStringList{"--quiet", "--force", "--sentences", sentencesFile, "--stats", statsFile} + options
                     + QStringList{file(QStringLiteral("lines.txt"), text)},
                 nullptr, &err),
             0);
    QFile s(sentencesFile), st(statsFile);
    QVERIFY(s.open(QIODevice::ReadOnly) && st.open(QIODevice::ReadOnly));
    const QByteArray got = s.readAll();
    // On failure the actual bytes are printed as hex, since UTF-16 output is not readable as text.
    QVERIFY2(got.startsWith(sentences), got.toHex().constData());
    // Each item is one line: as many line ends as items.
    const QString decoded = got.startsWith("\xFF\xFE")
        ? QString::fromUtf16(reinterpret_cast<const char16_t*>(got.constData() + 2), (got.size() - 2) / 2)
        : QString::fromUtf8(got);
    // Every LF belongs to a CRLF. In the next check, every CR matches one tab, so each line holds
    // exactly one count-and-item pair. For the UTF-8 row that is 3 lines, 3 CRs and 3 tabs.
    QCOMPARE(decoded.count(QLatin1Char('\n')), decoded.count(QLatin1String("\r\n")));
    QCOMPARE(decoded.count(QLatin1Char('\r')), decoded.count(QLatin1Char('\t')));
    QVERIFY(st.readAll().startsWith(stats));
}

// Each row is a list of option/name pairs and must end with exit code 2 and the given message on
// stderr.
void TestCountExtras::outputFilesAreNotReplaced_data()
{
    QTest::addColumn<QStringList>("outputs");  // option, file name; "existing" exists already
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("message");
    QTest::newRow("--words exists") << QStringList{"--words", "existing"} << false
                                    << "already exists (use --force to replace it)";
    QTest::newRow("--sentences exists") << QStringList{"--sentences", "existing"} << false
                                        << "already exists (use --force to replace it)";
    // Even with --force, two outputs may not name the same file, and "same" must not be created.
    QTest::newRow("--force does not join two outputs") << QStringList{"--words", "same", "--report", "same"} << true
                                                       << "--report and --words name the same file";
    // "." resolves to m_dir itself, which is a folder, so this fails with --force too.
    QTest::newRow("a folder") << QStringList{"--sentences", "."} << true << "is a folder";
}

void TestCountExtras::outputFilesAreNotReplaced()
{
    QFETCH(QStringList, outputs);
    QFETCH(bool, force);
    QFETCH(QString, message);
    const QByteArray before = "keep me";
    // Every row first writes "existing" with known content. Then it checks that a refused run left
    // that file alone, whether or not the row named it.
    const QString existing = file(QStringLiteral("existing"), before);
    // Names sit at the odd positions (1, 3, …) after their options. They are made absolute inside
    // m_dir.
    for (int i = 1; i < outputs.size(); i += 2)
        outputs[i] = m_dir.filePath(outputs[i]);
    if (force)
        outputs << QStringLiteral("--force");
    QString out, err;
    // Exit code 2 and empty stdout: the output-file checks fail before anything is counted.
    QCOMPARE(run(QStringList{"--quiet"} + outputs + QStringList{file("in.txt", "Some words.")}, &out, &err), 2);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(out.isEmpty());  // nothing counted for nothing
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Checked in every row. It matters for the row that names "same" twice.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("same"))));

    // With --force the existing list is replaced.
    if (outputs.first() != QLatin1String("--report") && !force) {
        // in.txt was written just before, so its path is rebuilt from m_dir rather than written
        // again.
        QCOMPARE(run(QStringList{"--quiet", "--force"} + outputs + QStringList{m_dir.filePath("in.txt")}, &out, &err), 0);
        QFile replaced(existing);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QVERIFY(replaced.readAll().startsWith("\xFF\xFE"));
    }
}

// Every row must exit with code 2 and print a message containing the given text on stderr.
void TestCountExtras::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // --jobs accepts 1 to 256, so 0 is rejected and the message quotes the value given.
    QTest::newRow("-j 0") << QStringList{"-j", "0"} << "--jobs needs a number from 1 to 256, not '0'";
    QTest::newRow("--jobs text") << QStringList{"--jobs", "many"} << "--jobs needs a number";
    QTest::newRow("script and a block option") << QStringList{"--script", "x.tas", "--blocks-remove"}
                                               << "cannot be combined with --blocks-remove";
    // A script that cannot be read is reported by its path.
    QTest::newRow("script missing") << QStringList{"--script", "/nonexistent/x.tas"} << "/nonexistent/x.tas";
    // The placeholder is replaced with the path of a script whose only command has just an action
    // line. That is not a valid command, so the script has none.
    QTest::newRow("script without a valid command") << QStringList{"--script", "<empty.tas>"} << "no valid command";
    // The word list cannot be combined with --no-repetitions.
    QTest::newRow("lists without repetitions") << QStringList{"--words", "w.txt", "--no-repetitions"}
                                               << "--no-repetitions switches off";
}

void TestCountExtras::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Applied to every row. Only the row that contains the placeholder changes.
    args.replaceInStrings(QStringLiteral("<empty.tas>"), file(QStringLiteral("empty.tas"), "[begin]\naction:0\n[end]\n"));
    QString err;
    // An input file is always added, so each error comes from the options and not from missing
    // input.
    QCOMPARE(run(args + QStringList{file("in.txt", "Words.")}, nullptr, &err), 2);
    QVERIFY2(err.contains(message), qPrintable(err));
}

// --quiet hides the progress bar even when --progress is given. Running three jobs in parallel
// still shows it.
void TestCountExtras::progressBar_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("shown");
    QTest::newRow("--progress") << QStringList{"--progress"} << true;
    QTest::newRow("--progress --quiet") << QStringList{"--progress", "--quiet"} << false;
    QTest::newRow("--progress -j 3") << QStringList{"--progress", "-j", "3"} << true;
}

void TestCountExtras::progressBar()
{
    QFETCH(QStringList, options);
    QFETCH(bool, shown);
    // Three files are used so the finished bar reads "3/3".
    const QStringList files = {file("p1.txt", "One."), file("p2.txt", "Two."), file("p3.txt", "Three.")};
    QString out, err;
    QCOMPARE(run(options + files, &out, &err), 0);
    // When shown, the bar goes to stderr and is redrawn with carriage returns.
    QCOMPARE(err.contains(QLatin1String("3/3")), shown);
    QCOMPARE(err.contains(QLatin1Char('\r')), shown);
    // The last thing written is a carriage return followed by the ANSI erase-to-end-of-line
    // sequence, which clears the bar from the terminal line.
    if (shown)
        QVERIFY2(err.endsWith(QLatin1String("\r\x1b[K")), qPrintable(err));  // the line erased at the end
    // The results go to stdout whether or not the bar is shown.
    QVERIFY(out.contains(QLatin1String("p3.txt")));
}

// Checks ProgressBar::Line on its own: done, total, current file, percent of that file and
// terminal width in, one line out.
void TestCountExtras::progressLine_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");
    // A negative percent and an empty name give only the bar and the count. The 80-column rows use
    // a 20-cell bar.
    QTest::newRow("start") << 0 << 4 << QString() << -1.0 << 80 << "[....................] 0/4";
    // 2 of 4 fills half of the 20 cells. 45.7 prints as 45, so the fraction is dropped, not
    // rounded.
    QTest::newRow("half, a file at 45.7%") << 2 << 4 << "report.docx" << 45.7 << 80
                                           << "[##########..........] 2/4  report.docx 45%";
    // At 50 columns the bar has 12 cells, and 1/3 fills 4 of them. The name keeps its end behind
    // "..." so the whole line is 49 characters.
    QTest::newRow("long name keeps its end") << 1 << 3 << "a-very-long-file-name-of-a-report.docx" << 3.0 << 50
                                             << "[####........] 1/3  ...e-name-of-a-report.docx 3%";
    // At 20 columns the 10-cell bar and "3/3" take 16 characters, so the name and percent are left
    // out altogether.
    QTest::newRow("no room for the name") << 3 << 3 << "name.txt" << 10.0 << 20
                                          << "[##########] 3/3";
}

void TestCountExtras::progressLine()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(QString, file);
    QFETCH(double, percent);
    QFETCH(int, columns);
    QFETCH(QString, line);
    const QString got = tw::cli::ProgressBar::Line(done, total, file, percent, columns);
    QCOMPARE(got, line);
    // The line must be strictly shorter than the width given, not merely fit it.
    QVERIFY(got.size() < columns);
}

// Checks the InterruptGuard life cycle on the test process itself. It records the SIGINT
// disposition, lets the guard handle one raised SIGINT, and checks that the old handler is back
// once the guard is gone.
void TestCountExtras::firstInterruptCancelsSecondKills()
{
    struct sigaction before {};
    // The disposition before the guard exists, to compare with after its destruction.
    QCOMPARE(sigaction(SIGINT, nullptr, &before), 0);
    tw::AnalysisSession session;
    {
        tw::cli::InterruptGuard guard(session);
        QVERIFY(!guard.interrupted());
        // raise does not return until the handler has run in this thread, so the flags can be
        // checked right after it.
        QCOMPARE(raise(SIGINT), 0);
        QVERIFY(guard.interrupted());
        // The first interrupt only asks the session to cancel. The process keeps running.
        QVERIFY(session.cancelRequested());
        // The next Ctrl+C is still handled here: it ends the process and its helpers (see the
        // output tests, which try it in a child process).
        struct sigaction now {};
        QCOMPARE(sigaction(SIGINT, nullptr, &now), 0);
        QVERIFY(now.sa_handler != SIG_DFL);
    }
    struct sigaction after {};
    QCOMPARE(sigaction(SIGINT, nullptr, &after), 0);
    // Leaving the scope destroys the guard, which must restore exactly the handler that was there
    // before.
    QVERIFY(after.sa_handler == before.sa_handler);
}

// A QCoreApplication-based test main with no GUI.
QTEST_GUILESS_MAIN(TestCountExtras)
#include "tst_countextras.moc"
