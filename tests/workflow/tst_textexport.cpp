// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Export of extracted text in the core: the texts of a mixed folder in list order, the
// Abort/Retry/Ignore question for a file that cannot be read, numbers blanked, the output file
// refused when it is an input, and cancel, a failing file and a failing write leaving no output
// and an earlier file of the same name as it was.
#include "common/RecordingHost.h"
#include "extraction/pdfmaker.h"
#include "testpaths.h"

#include "io/TextFile.h"
#include "workflow/TextExport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace tw;
using twtest::RecordingHost;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one. The checks on an earlier output compare against non-empty contents such as "earlier",
// so a removed file still fails them.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate replaces an earlier file's contents whole. A failed QVERIFY here records the failure
// and returns from this helper only, not from the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The text of a file written in the program's own form (FF FE, UTF-16 LE).
// The texts of files exported one after another: each after a line break unless the one
// before ends with one (a Word paragraph ends with a CR).
QString joined(const QStringList& texts)
{
    QString all;
    for (const QString& t : texts) {
        // A line feed goes between two texts only when both are non-empty and the text so far ends
        // in neither LF nor CR. For example, "First file" then "second file." gives "First
        // file\nsecond file.", while "Ends with a break.\r\n" then "First file" are joined
        // directly. An empty text adds nothing and adds no break.
        if (!all.isEmpty() && !t.isEmpty() && !all.endsWith(QLatin1Char('\n')) && !all.endsWith(QLatin1Char('\r')))
            all += QLatin1Char('\n');
        all += t;
    }
    return all;
}

QString exportedFileText(const QString& path)
{
    const QByteArray b = readBytes(path);
    // The marker string can never equal an expected export, so a file without the two-byte mark
    // fails the comparison and shows why.
    if (!b.startsWith("\xFF\xFE"))
        return QStringLiteral("<no UTF-16 byte-order mark>");
    // Skips the two mark bytes and halves the rest, so a trailing odd byte is dropped. fromUtf16
    // reads the code units in host byte order, which matches UTF-16 LE on a little-endian machine.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
}

// Everything in a folder, hidden files included (a temporary file left behind shows here).
QStringList entries(const QString& folder)
{
    // Sorted by name, so comparing with a one-item list is exact. Hidden and System also bring in
    // dot files and dangling links.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// initTestCase builds the input files once. init gives each test function, and each data row, a
// fresh host and session and an empty output folder.
class TestTextExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void replaceNullsWithSpaces_data();
    void replaceNullsWithSpaces();
    void mixedFolder_data();
    void mixedFolder();
    void textsFollowEachOther();
    void withoutNumbers();
    void htmlStartsWithTwoSpaces();
    void outputEqualToInputRefused_data();
    void outputEqualToInputRefused();
    void cancelInTheMiddleLeavesNoOutput();
    void cancelKeepsEarlierFileUntouched();
    void failingFileWritesNothing();
    void readOnlyFolderLeavesNothing();
    void failedWriteKeepsEarlierFile();
    void severalThreadsGiveTheSameText();
    void optionsComeBack();

private:
    // Exports files into output (empty: handed back) with the session's host.
    TextExportResult exportFiles(const QStringList& files, const QString& output = QString(), bool withoutNumbers = false,
                                 int jobs = 1);
    QString path(const QString& name) const { return m_files.filePath(name); }

    // Used as TALLYWISE_HOME for the whole run.
    QTemporaryDir m_home;
    // Holds the inputs built in initTestCase and the extra files some tests write.
    QTemporaryDir m_files;
    // Output folder that init empties before every test, so folder listings see only the current
    // test's files.
    QTemporaryDir m_out;
    // Reassigned in init, so queued answers, recorded problems and callbacks never carry over
    // between tests.
    RecordingHost m_host;
    std::unique_ptr<AnalysisSession> m_session;
    // m_missing is only a path and is never created here. The Retry rows write it, and init
    // removes it again.
    QString m_word, m_pdf, m_text, m_missing;
};

void TestTextExport::initTestCase()
{
    // Set before init creates any AnalysisSession, so any code that reads this variable during the
    // run sees the temporary folder.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    m_word = path(QStringLiteral("notes.docx"));
    QVERIFY(QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/word/notes.docx"), m_word));
    m_pdf = path(QStringLiteral("page.pdf"));
    PdfMaker pdf;
    // One page with two lines of text.
    pdf.pages = {{QStringLiteral("Portable words on a page."), QStringLiteral("Second line of 2 lines.")}};
    writeBytes(m_pdf, pdf.build());
    m_text = path(QStringLiteral("plain.txt"));
    // CRLF line ends and a trailing break; mixedFolder expects these bytes back verbatim as the
    // text of this file.
    writeBytes(m_text, "Plain text, 12 words or so.\r\nNext line ends here.\r\n");
    m_missing = path(QStringLiteral("later.txt"));
}

void TestTextExport::init()
{
    m_host = RecordingHost();
    m_session = std::make_unique<AnalysisSession>();
    // The session keeps a pointer to m_host, which is a member and outlives every session made
    // here.
    m_session->ctx.host = &m_host;
    // A Retry row writes this file while its question is open. Removing it keeps the file missing
    // for the next rows.
    QFile::remove(m_missing);
    for (const QString& e : entries(m_out.path()))
        QFile::remove(m_out.filePath(e));
}

TextExportResult TestTextExport::exportFiles(const QStringList& files, const QString& output, bool withoutNumbers,
                                             int jobs)
{
    TextExportSettings settings;
    settings.files = files;
    settings.outputFile = output;
    settings.withoutNumbers = withoutNumbers;
    settings.jobs = jobs;
    // The job is built and run at once on the current session, so a cancel requested earlier on
    // that session still applies.
    return TextExportJob(*m_session, settings).run();
}

void TestTextExport::replaceNullsWithSpaces_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // The null becomes a space next to the existing one, giving two spaces.
    QTest::newRow("separator") << QStringLiteral(u"\u0000 head") << QStringLiteral("  head");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    // CR, LF and CRLF are kept, while every other control character in these rows becomes one
    // space.
    QTest::newRow("line breaks kept") << QStringLiteral("a\r\nb\nc\rd") << QStringLiteral("a\r\nb\nc\rd");
    QTest::newRow("form feed") << QStringLiteral("page\fnext") << QStringLiteral("page next");
    QTest::newRow("soft hyphen") << QStringLiteral(u"hy\u00ADphen") << QStringLiteral("hy phen");
    QTest::newRow("letters and marks") << QStringLiteral(u"Gr\u00F6\u00DFe e\u0301 \u4E2D")
                                       << QStringLiteral(u"Gr\u00F6\u00DFe e\u0301 \u4E2D");
    QTest::newRow("surrogate pair kept") << QStringLiteral(u"a\U0001F600b") << QStringLiteral(u"a\U0001F600b");
    QString lone = QStringLiteral("a b");
    // Puts a high surrogate where the space was, with no low surrogate after it, so it is
    // replaced; the valid pair in the row above is kept.
    lone[1] = QChar(0xD800);
    QTest::newRow("lone surrogate") << lone << QStringLiteral("a b");
    QTest::newRow("empty") << QString() << QString();
}

void TestTextExport::replaceNullsWithSpaces()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    // Works in place on its argument.
    ReplaceNullsWithSpaces(in);
    QCOMPARE(in, out);
}

void TestTextExport::mixedFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("toFile");
    // Six rows: each answer once with output to a file and once with the text handed back.
    for (const char* a : {"Abort", "Retry", "Ignore"}) {
        QTest::newRow(QByteArray(a).append(" to a file").constData()) << QString::fromLatin1(a) << true;
        QTest::newRow(QByteArray(a).append(" to a text").constData()) << QString::fromLatin1(a) << false;
    }
}

void TestTextExport::mixedFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, toFile);
    // The text of each file alone, as the export gives it.
    QStringList alone;
    for (const QString& f : {m_word, m_pdf, m_text}) {
        // Each file alone, with no question asked, gives the pieces the joined expectations are
        // built from.
        const TextExportResult r = exportFiles({f});
        QCOMPARE(r.status, TextExportStatus::Done);
        alone << r.text;
    }
    QVERIFY(alone[0].contains(QStringLiteral("First paragraph with a note")));
    QVERIFY(alone[1].contains(QStringLiteral("Portable words on a page.")));
    QCOMPARE(alone[2], QStringLiteral("Plain text, 12 words or so.\r\nNext line ends here.\r\n"));
    // All three files are readable, so no question has been asked yet.
    QVERIFY(m_host.problems.isEmpty());

    const QString later = QStringLiteral("Written while the question was open.");
    QString expected;
    int asked = 0;
    if (answer == QLatin1String("Abort")) {
        m_host.problemAnswers = {AbortRetryIgnore::Abort};
        // The missing file is third in the list, so only the first two texts come before the
        // abort.
        expected = joined({alone[0], alone[1]});  // what was gathered before the missing file
    } else if (answer == QLatin1String("Ignore")) {
        m_host.problemAnswers = {AbortRetryIgnore::Ignore};
        expected = joined({alone[0], alone[1], alone[2]});
    } else {
        // The first Retry finds the file still missing; the second finds it.
        m_host.problemAnswers = {AbortRetryIgnore::Retry, AbortRetryIgnore::Retry};
        m_host.onProblem = [&](const QString&) {
            if (++asked == 2)
                writeBytes(m_missing, later.toUtf8());
        };
        // The text that was written late takes the place of the missing file in list order.
        expected = joined({alone[0], alone[1], later, alone[2]});
    }
    const QString output = toFile ? m_out.filePath(QStringLiteral("export.txt")) : QString();
    const TextExportResult r = exportFiles({m_word, m_pdf, m_missing, m_text}, output);
    QCOMPARE(r.status, TextExportStatus::Done);
    // Two questions for Retry, one for Abort or Ignore, each with the same text for the missing
    // file.
    const QStringList problems(answer == QLatin1String("Retry") ? 2 : 1, ExportMissingFileText(m_missing));
    QCOMPARE(m_host.problems, problems);
    QCOMPARE(r.aborted, answer == QLatin1String("Abort"));
    QCOMPARE(r.ignored, answer == QLatin1String("Ignore") ? 1 : 0);
    // Abort: the two files before the missing one. Retry: all four. Ignore: three, with the
    // missing file skipped and counted in ignored.
    QCOMPARE(r.exported, answer == QLatin1String("Abort") ? 2 : answer == QLatin1String("Retry") ? 4 : 3);
    if (toFile) {
        // With an output file the text is written there and not handed back.
        QVERIFY(r.text.isEmpty());
        QCOMPARE(exportedFileText(output), expected);
        // Only the export itself is left: no temporary file stays beside it.
        QCOMPARE(entries(m_out.path()), QStringList{QStringLiteral("export.txt")});
    } else {
        QCOMPARE(r.text, expected);
        QVERIFY(entries(m_out.path()).isEmpty());
    }
}

void TestTextExport::textsFollowEachOther()
{
    const QString a = path(QStringLiteral("a.txt")), b = path(QStringLiteral("b.txt"));
    writeBytes(a, "First file");
    writeBytes(b, "second file.");
    // Each file's text starts on a line of its own: no word runs into the next file's first.
    QCOMPARE(exportFiles({a, b}).text, QStringLiteral("First file\nsecond file."));
    QCOMPARE(exportFiles({b, a}).text, QStringLiteral("second file.\nFirst file"));
    const QString c = path(QStringLiteral("c.txt"));
    writeBytes(c, "Ends with a break.\r\n");
    // c already ends with CRLF, so no extra LF is put before a's text.
    QCOMPARE(exportFiles({c, a}).text, QStringLiteral("Ends with a break.\r\nFirst file"));
}

void TestTextExport::withoutNumbers()
{
    const QString f = path(QStringLiteral("numbers.txt"));
    const QString text = QStringLiteral("Invoice 2024 lists 3 items,\r\ntotal 45.50 for 12 pages.");
    writeBytes(f, text.toUtf8());
    const QString with = exportFiles({f}).text;
    const QString without = exportFiles({f}, QString(), true).text;
    QCOMPARE(with, text);
    // Same length: each digit is replaced by exactly one space.
    QCOMPARE(without.size(), text.size());
    // Digits must be spaces. A '.' right after a digit, as in "45.50", is not checked either way.
    // Every other character must be unchanged. The || stops at i = 0 because text[0] is 'I', so
    // text[i - 1] is read only for a later '.'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isDigit())
            QCOMPARE(without[i], QLatin1Char(' '));
        else if (text[i] != QLatin1Char('.') || !text[i - 1].isDigit())
            QCOMPARE(without[i], text[i]);
    }
    QVERIFY(without.contains(QStringLiteral("\r\ntotal ")));
    QVERIFY(without.endsWith(QStringLiteral(" pages.")));
}

void TestTextExport::htmlStartsWithTwoSpaces()
{
    const QString f = path(QStringLiteral("page.html"));
    writeBytes(f, "<html><body><p>Hello there</p></body></html>");
    const QString text = exportFiles({f}).text;
    // QVERIFY2 prints the text when the check fails.
    QVERIFY2(text.startsWith(QStringLiteral("  Hello there")), qPrintable(text));
}

void TestTextExport::outputEqualToInputRefused_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("same path") << QStringLiteral("same");
    QTest::newRow("through ./") << QStringLiteral("dot");
    QTest::newRow("through a link") << QStringLiteral("link");
}

void TestTextExport::outputEqualToInputRefused()
{
    QFETCH(QString, spelling);
    const QByteArray before = readBytes(m_text);
    QString output = m_text;
    if (spelling == QLatin1String("dot")) {
        // The same file spelled through "./".
        output = m_files.path() + QStringLiteral("/./plain.txt");
    } else if (spelling == QLatin1String("link")) {
        output = m_out.filePath(QStringLiteral("link.txt"));
        // A symbolic link in the output folder that points at the input file.
        QVERIFY(QFile::link(m_text, output));
    }
    const TextExportResult r = exportFiles({m_word, m_text}, output);
    QCOMPARE(r.status, TextExportStatus::Refused);
    QCOMPARE(r.error, kExportTargetInListText);
    // The refused export leaves the input's bytes as they were.
    QCOMPARE(readBytes(m_text), before);
    QVERIFY(m_host.only({QStringLiteral("file ")}).isEmpty());  // nothing was read

    // A file of the same name elsewhere is no input.
    QVERIFY(!IsExportInput(m_out.filePath(QStringLiteral("plain.txt")), {m_word, m_text}));
}

void TestTextExport::cancelInTheMiddleLeavesNoOutput()
{
    const QString output = m_out.filePath(QStringLiteral("new.txt"));
    // onFileName runs as the export reaches each file, so the cancel comes at the second of three
    // files.
    m_host.onFileName = [&](const QString& file) {
        if (file == m_pdf)
            m_session->RequestCancel();
    };
    const TextExportResult r = exportFiles({m_word, m_pdf, m_text}, output);
    QCOMPARE(r.status, TextExportStatus::Cancelled);
    // Neither new.txt nor any temporary file is left.
    QVERIFY(entries(m_out.path()).isEmpty());
    // A cancel stays until the face clears it; then the next export runs.
    m_host.onFileName = nullptr;
    QCOMPARE(exportFiles({m_text}).status, TextExportStatus::Cancelled);
    m_session->ClearCancel();
    QCOMPARE(exportFiles({m_text}).status, TextExportStatus::Done);
}

void TestTextExport::cancelKeepsEarlierFileUntouched()
{
    const QString output = m_out.filePath(QStringLiteral("export.txt"));
    // The mark followed by "old" in UTF-16 LE. The explicit size of 6 keeps the embedded null
    // bytes, which would otherwise end the literal early.
    QByteArray earlier("\xFF\xFE", 2);
    earlier += QByteArray("o\0l\0d\0", 6);
    writeBytes(output, earlier);
    const QFileInfo before(output);
    // Cancels at the last file, after the first two have been read.
    m_host.onFileName = [&](const QString& file) {
        if (file == m_text)
            m_session->RequestCancel();
    };
    QCOMPARE(exportFiles({m_word, m_pdf, m_text}, output).status, TextExportStatus::Cancelled);
    QCOMPARE(readBytes(output), earlier);
    // An unchanged modification time shows the file was not rewritten, not even with the same
    // bytes.
    QCOMPARE(QFileInfo(output).lastModified(), before.lastModified());
    QCOMPARE(entries(m_out.path()), QStringList{QStringLiteral("export.txt")});
}

void TestTextExport::failingFileWritesNothing()
{
    const QString damaged = path(QStringLiteral("damaged.docx"));
    // Named .docx, but its contents are not a Word document, so reading it fails.
    writeBytes(damaged, "PK\x03\x04 this is not a word document");
    const QString output = m_out.filePath(QStringLiteral("export.txt"));
    writeBytes(output, "earlier");
    // The damaged file sits between two readable ones.
    const TextExportResult r = exportFiles({m_text, damaged, m_pdf}, output);
    QCOMPARE(r.status, TextExportStatus::Failed);
    QCOMPARE(r.failedFile, damaged);
    QCOMPARE(r.error, ExportFailedText(damaged));
    QVERIFY(!m_host.only({QStringLiteral("file page.pdf")}).size());  // the export stopped there
    // The earlier output keeps its bytes although one file was read before the failure.
    QCOMPARE(readBytes(output), QByteArray("earlier"));
    QCOMPARE(entries(m_out.path()), QStringList{QStringLiteral("export.txt")});
}

void TestTextExport::readOnlyFolderLeavesNothing()
{
    // A folder of its own, so its permissions can be changed without touching the shared output
    // folder.
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("export.txt"));
    writeBytes(output, "earlier");
    // Read and execute only: no file can be created in it, so a new output cannot be put there.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    bool immutable = false;
    // The destructor runs on every way out of the test, QSKIP and failed checks included, so the
    // folder can be deleted again. Because restore is declared after dir, it is destroyed first.
    struct Restore {
        QString dir;
        bool& immutable;
        ~Restore()
        {
            if (immutable)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir});
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } restore{dir.path(), immutable};
    // Write access despite the mode means the process runs with superuser rights.
    if (::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0) {
        // The superuser writes in read-only folders; an immutable folder refuses even them.
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) == 0;
        if (!immutable)
            QSKIP("running as the superuser and the folder cannot be made immutable (chattr +i)");
    }
    // Both inputs can be read, so the failure can only come from writing the output.
    const TextExportResult r = exportFiles({m_text, m_pdf}, output);
    QCOMPARE(r.status, TextExportStatus::Failed);
    QCOMPARE(r.error, kFileAccessErrorText);
    QVERIFY(!r.details.isEmpty());
    QCOMPARE(readBytes(output), QByteArray("earlier"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("export.txt")});
}

void TestTextExport::failedWriteKeepsEarlierFile()
{
    // Writes past 64 KiB fail, as on a full disk, even for the superuser.
    const QString big = path(QStringLiteral("big.txt"));
    // 27 bytes times 8000 gives 216000 bytes. As UTF-16 that is 432000 bytes plus the mark, far
    // past the 65536-byte limit set below.
    writeBytes(big, QByteArray("Many words in a long text. ").repeated(8000));
    const QString output = m_out.filePath(QStringLiteral("export.txt"));
    writeBytes(output, "earlier");
    struct rlimit old {};
    // The old limits are saved so they can be put back.
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised back to the old value without extra
    // rights.
    small.rlim_cur = 64 * 1024;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const TextExportResult r = exportFiles({big}, output);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    QCOMPARE(r.status, TextExportStatus::Failed);
    QCOMPARE(r.error, kFileAccessErrorText);
    QVERIFY2(r.details.contains(QStringLiteral("export.txt")), qPrintable(r.details));
    QCOMPARE(readBytes(output), QByteArray("earlier"));
    QCOMPARE(entries(m_out.path()), QStringList{QStringLiteral("export.txt")});
}

void TestTextExport::severalThreadsGiveTheSameText()
{
    QStringList files;
    for (int k = 0; k < 12; ++k) {
        const QString f = path(QStringLiteral("many%1.txt").arg(k));
        writeBytes(f, QStringLiteral("File %1 says %2 things.\n").arg(k).arg(k * 7).toUtf8());
        // The Word file follows k = 0, 4 and 8, and the PDF follows the other k. Duplicates are
        // then removed.
        files << f << (k % 4 == 0 ? m_word : m_pdf);
    }
    // The first occurrence of each file is kept, leaving 14 files: many0, the Word file, many1,
    // the PDF, then many2 to many11.
    files.removeDuplicates();
    for (const bool without : {false, true}) {
        const TextExportResult one = exportFiles(files, QString(), without, 1);
        const TextExportResult three = exportFiles(files, QString(), without, 3);
        QCOMPARE(one.status, TextExportStatus::Done);
        QCOMPARE(three.status, TextExportStatus::Done);
        QCOMPARE(three.exported, int(files.size()));
        // The text from three threads must equal the text from one, so it follows list order
        // however the files are shared out.
        QCOMPARE(three.text, one.text);
    }
}

void TestTextExport::optionsComeBack()
{
    Options& o = m_session->ctx.options;
    o.set(QLatin1String(opt::BoxAutoAnalyzeFiles.name), false);
    o.set(QLatin1String(opt::BoxAnalyzeSentencesRepetitions.name), true);
    o.set(QLatin1String(opt::BoxAnalyzeTextStatistics.name), true);
    // Automatic analysis off: every file is still read.
    QCOMPARE(exportFiles({m_text}).text, QString::fromUtf8(readBytes(m_text)));
    // The export leaves the options as they were set.
    QVERIFY(!o.checked(opt::BoxAutoAnalyzeFiles));
    QVERIFY(o.checked(opt::BoxAnalyzeSentencesRepetitions));
    QVERIFY(o.checked(opt::BoxAnalyzeTextStatistics));
    // It also leaves no export flag set, no row in the list and no word statistics.
    QVERIFY(!m_session->ctx.ExportingText);
    QVERIFY(m_session->ListRecords.isEmpty());  // the export adds no row
    QVERIFY(m_session->GlobalStatistics.StatWords().isEmpty());
}

QTEST_GUILESS_MAIN(TestTextExport)
#include "tst_textexport.moc"
