// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One file through the pipeline and the batch protocol around it: progress, locking, cancel,
// servers, the space correction, analysis switched off, saved content, refresh, "Analyze",
// the frequency list commands and the automation methods.
#include "common/RecordingHost.h"

#include "workflow/ListItem.h"
#include "io/TextFile.h"
#include "settings/Logger.h"
#include "settings/Paths.h"
#include "workflow/ParallelBatch.h"
#include "workflow/Pipeline.h"
#include "workflow/Progress.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include <stdexcept>
#include <thread>

using namespace tw;
using twtest::RecordingHost;

// Each slot drives an AnalysisSession, most of them through a RecordingHost that lists progress
// texts, lock changes, rows and messages in order.
class TestPipeline : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void spaceCorrection_data();
    void spaceCorrection();
    void withoutAnalysis_data();
    void withoutAnalysis();
    void savedContent();
    void plainTextCountedInPieces();
    void batchProtocol();
    void progressOnlyWhileAnalysing();
    void cancelBetweenFiles();
    void cancelInsideCounting();
    void errorStillUnlocks();
    void failedFileRule_data();
    void failedFileRule();
    void batchOnWorkerThread();
    void serversClosedOncePerBatch();
    void refresh();
    void refreshCancelDropsTheRest();
    void customAnalysis();
    void analyze();
    void analysisCompletedText_data();
    void analysisCompletedText();
    void showStatistics();
    void checkChangesAndRates();
    void automation();
    void automationErrorsAreLogged();

private:
    QString write(const QString& name, const QString& text);
    QTemporaryDir m_home;
    QTemporaryDir m_files;
};

void TestPipeline::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_home.isValid() && m_files.isValid());
    // TALLYWISE_HOME points the program's folders at a temporary home; savedContent checks that
    // the content folder lies under it.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
}

void TestPipeline::init()
{
    // Runs before every test: the fixture folder is emptied and made again, so no file from one
    // test reaches the next.
    QDir(m_files.path()).removeRecursively();
    QDir().mkpath(m_files.path());
}

QString TestPipeline::write(const QString& name, const QString& text)
{
    const QString path = QDir(m_files.path()).filePath(name);
    // qFatal ends the whole test program here, not just the current test.
    if (!SaveWideStringToFile(text, path))
        qFatal("cannot write fixture");
    return path;
}

void TestPipeline::spaceCorrection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<QString>("expect");  // words characters spaces
    QTest::newRow("blocks extracted: no spaces left") << "abc {hello} def {world} ghi" << false << "2 14 0";
    // Trailing spaces removed after blanking: more separators than spaces, the floor is 0.
    QTest::newRow("never below 0") << "x {a}  y\r\n" << true << "1 3 0";
}

void TestPipeline::spaceCorrection()
{
    QFETCH(QString, text);
    QFETCH(bool, trailing);
    QFETCH(QString, expect);
    AnalysisSession s;
    // Custom analysis uses the default block command; only the trailing-space setting differs
    // between the rows.
    s.ctx.CustomAnalysisOn = true;
    s.ctx.customBlocks.command.removeTrailingSpaces = trailing;
    QCOMPARE(s.ProcessFile(write(QStringLiteral("t.txt"), text), true, 0), ProcessOutcome::Added);
    const TListRecord& row = s.ListRecords.at(0);
    const TLisItemRecord& v = row.Values;
    // The spaces figure is not a column of its own: it is characters with spaces minus characters.
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(v[ColWords], v[ColChars]).arg(row.count(ColCharsSpaces) - row.count(ColChars)),
             expect);
}

void TestPipeline::withoutAnalysis_data()
{
    QTest::addColumn<bool>("autoAnalyze");
    QTest::addColumn<bool>("alt");
    QTest::newRow("automatic analysis off") << false << false;
    QTest::newRow("left Alt held") << true << true;
}

void TestPipeline::withoutAnalysis()
{
    QFETCH(bool, autoAnalyze);
    QFETCH(bool, alt);
    AnalysisSession s;
    RecordingHost host;
    // With Alt held, reading is skipped even though automatic analysis is on.
    host.altPressed = alt;
    s.ctx.host = &host;
    s.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles"), autoAnalyze);
    const QString txt = write(QStringLiteral("a.txt"), QStringLiteral("one two three"));
    const QString doc = write(QStringLiteral("b.docx"), QStringLiteral("not even a document"));
    const QString missing = QDir(m_files.path()).filePath(QStringLiteral("gone.txt"));
    // A readable text, a .docx that is not a document and a path that does not exist all still
    // become rows.
    const BatchResult r = s.RunBatch({txt, doc, missing});
    QCOMPARE(r.added, 3);
    QVERIFY(!s.ctx.ExtractionFailed);  // nothing was read
    // No "Getting" progress text appears, because no content was fetched.
    QVERIFY(host.only({QStringLiteral("Getting")}).isEmpty());
    for (const TListRecord& row : s.ListRecords) {
        QCOMPARE(row.Values[ColWords], QStringLiteral("0"));
        QCOMPARE(row.Values[ColCharsSpaces], QStringLiteral("0"));
        // Rows added without analysis stay checked.
        QVERIFY(row.Checked);
    }
    // In this batch the .docx row gets "0" for Word's stored words, and the text row gets
    // kNotAvailable.
    QCOMPARE(s.ListRecords.at(1).Values[ColMSWords], QStringLiteral("0"));
    QCOMPARE(s.ListRecords.at(0).Values[ColMSWords], kNotAvailable);
}

void TestPipeline::savedContent()
{
    AnalysisSession s;
    s.ctx.options.set(QStringLiteral("BoxAutoSaveContent"), true);
    const QString file = write(QStringLiteral("report.txt"), QStringLiteral("Saved text."));
    QCOMPARE(s.ProcessFile(file, true, 0), ProcessOutcome::Added);
    QString copy;
    // The saved copy is named after the file with "[TW].txt" appended, and lies in the content
    // temp folder.
    QVERIFY(LoadWideStringFromFile(QDir(Paths::contentTmpFolder()).filePath(QStringLiteral("report.txt[TW].txt")), copy));
    QCOMPARE(copy, QStringLiteral("Saved text."));
    QVERIFY(Paths::contentTmpFolder().startsWith(m_home.path()));
}

// A plain text that is only counted is read in pieces; its row and statistics are those of the
// same file read whole (as it is when its text is also saved).
void TestPipeline::plainTextCountedInPieces()
{
    QString big;
    // More than 1.3 million characters mixing two-byte and four-byte UTF-8, Greek letters and a
    // surrogate pair, so any piece boundary may land inside a character.
    for (int i = 0; big.size() < 1300000; ++i)
        big += QStringLiteral("Größe %1 naïve_x Word word. Ελλάδα \U0001F600 ok!\r\n").arg(i % 977);
    const QString utf8 = QDir(m_files.path()).filePath(QStringLiteral("big.txt"));
    QFile f(utf8);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(big.toUtf8());
    f.close();
    const QString legacy = QDir(m_files.path()).filePath(QStringLiteral("legacy.txt"));
    QFile g(legacy);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(QByteArray("Gru\xDF\x93 f\xFCr M\xFCller. ").repeated(20000));
    g.close();
    const QString empty = QDir(m_files.path()).filePath(QStringLiteral("nul.txt"));
    QFile h(empty);
    QVERIFY(h.open(QIODevice::WriteOnly));
    // Six bytes are written with an explicit length, because the first byte is NUL and would end a
    // plain C string.
    h.write(QByteArray("\0\xFF abc", 6));
    h.close();
    // The fourth file, written by SaveWideStringToFile, holds the first 300000 characters of the
    // same text.
    const QStringList files = {utf8, legacy, write(QStringLiteral("wide.txt"), big.left(300000)), empty};

    // Each call uses a fresh session; whole switches content saving on or off for every file.
    auto run = [&files](bool whole) {
        AnalysisSession s;
        s.ctx.options.set(QStringLiteral("BoxAutoSaveContent"), whole);
        for (const QString& file : files)
            s.ProcessFile(file, true, 0);
        QStringList out;
        for (const TListRecord& row : s.ListRecords)
            out << QStringList(row.Values.begin(), row.Values.end()).join(QLatin1Char(';'));
        // Rows, then merged words, then sentences go into one list, so a single comparison covers
        // all three.
        for (const TStatRecord& r : s.GlobalStatistics.StatWords())
            out << QStringLiteral("%1=%2").arg(r.Value).arg(r.Count);
        for (const TStatRecord& r : s.GlobalStatistics.StatSentences())
            out << QStringLiteral("%1=%2").arg(r.Value).arg(r.Count);
        return out;
    };
    const QStringList inPieces = run(false);
    const QStringList whole = run(true);
    QCOMPARE(inPieces.size(), whole.size());
    QCOMPARE(inPieces, whole);
    // The first row is big.txt, because rows keep the order the files were processed in.
    QVERIFY(inPieces.first().contains(QStringLiteral("big.txt")));
}

void TestPipeline::batchProtocol()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    const QString a = write(QStringLiteral("a.txt"), QStringLiteral("One. Two."));
    const QString b = write(QStringLiteral("b.txt"), QStringLiteral("Three."));
    const BatchResult r = s.RunBatch({a, b});
    QCOMPARE(r.added, 2);
    QVERIFY(!s.ControlsLocked);
    // Progress moves 100 per file out of 200 for two files: 0/200 before a, 100/200 after it and
    // 200/200 after b. A messages step follows each file, totals come once after the last file,
    // and unlock comes last.
    QCOMPARE(host.only({QStringLiteral("lock"), QStringLiteral("unlock"), QStringLiteral("Processing"),
                        QStringLiteral("file"), QStringLiteral("row"), QStringLiteral("messages"),
                        QStringLiteral("totals"), QStringLiteral("Closing")}),
             QStringList({"lock", "Processing files. Please wait... 0/200", "file a.txt", "row 0",
                          "Processing files. Please wait... 100/200", "messages", "file b.txt", "row 1",
                          "Processing files. Please wait... 200/200", "messages", "totals 2",
                          "Closing applications servers. Please wait... 1/1", "unlock"}));
    // Within a file, content is fetched before it is analysed.
    QCOMPARE(host.only({QStringLiteral("Getting"), QStringLiteral("Analysing")}).mid(0, 2),
             QStringList({"Getting content...", "Analysing content..."}));
    // "One. Two." and "Three." make 3 words.
    QCOMPARE(s.Totals.WordCount, QStringLiteral("3"));
}

void TestPipeline::progressOnlyWhileAnalysing()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    s.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles"), false);
    s.RunBatch({write(QStringLiteral("a.txt"), QStringLiteral("x"))});
    // With automatic analysis off, neither progress nor server closing is shown, but lock and
    // unlock still bracket the batch.
    QVERIFY(host.only({QStringLiteral("Processing"), QStringLiteral("Closing")}).isEmpty());
    QCOMPARE(host.only({QStringLiteral("lock"), QStringLiteral("unlock")}), QStringList({"lock", "unlock"}));
}

void TestPipeline::cancelBetweenFiles()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    host.onProcessMessages = [&s] { s.RequestCancel(); };  // Cancel clicked while the first file ran
    const QString a = write(QStringLiteral("a.txt"), QStringLiteral("a"));
    const QString b = write(QStringLiteral("b.txt"), QStringLiteral("b"));
    const BatchResult r = s.RunBatch({a, b});
    QVERIFY(r.cancelled);
    QCOMPARE(s.ListRecords.size(), 1);  // the rows done stay
    QCOMPARE(host.events.last(), QStringLiteral("unlock"));
    // Totals are still computed for the one row that was kept.
    QVERIFY(host.events.contains(QStringLiteral("totals 1")));
    // The next batch starts with the flag cleared.
    host.onProcessMessages = nullptr;
    QCOMPARE(s.RunBatch({b}).added, 1);
}

void TestPipeline::cancelInsideCounting()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    const QString a = write(QStringLiteral("a.txt"), QStringLiteral("first"));
    const QString b = write(QStringLiteral("b.txt"), QStringLiteral("many words in the second file"));
    // The cancel comes when b's name is reported, so b is already under way and is still dropped.
    host.onFileName = [&s](const QString& path) {
        if (path.endsWith(QLatin1String("b.txt")))
            s.RequestCancel();
    };
    const BatchResult r = s.RunBatch({a, b});
    QVERIFY(r.cancelled);
    QCOMPARE(s.ListRecords.size(), 1);  // the file being counted gets no row
    QCOMPARE(s.ListRecords.at(0).Values[ColFileName], QStringLiteral("a.txt"));
}

void TestPipeline::errorStillUnlocks()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    // Throwing from the host's messages step after the first file ends the batch.
    host.onProcessMessages = [] { throw std::runtime_error("broken"); };
    const BatchResult r = s.RunBatch({write(QStringLiteral("a.txt"), QStringLiteral("a")),
                                      write(QStringLiteral("b.txt"), QStringLiteral("b"))});
    QVERIFY(r.failed);
    // The batch returns the exception's text, and the host receives it once as an error.
    QCOMPARE(r.error, QStringLiteral("broken"));
    QCOMPARE(host.errors, QStringList({"broken"}));
    // Row a, finished before the throw, stays.
    QCOMPARE(s.ListRecords.size(), 1);
    QCOMPARE(host.events.last(), QStringLiteral("unlock"));
    QVERIFY(!s.ControlsLocked);
}

// A file whose reading throws fails; the rule says whether its batch ends there. The session's
// commands and the batch runner go through the same loop.
void TestPipeline::failedFileRule_data()
{
    QTest::addColumn<bool>("runner");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("errors");
    // b fails in every row of data: "stopped" keeps only a, and "all" keeps a and c.
    const QStringList stopped{QStringLiteral("a.txt")}, all{QStringLiteral("a.txt"), QStringLiteral("c.txt")};
    QTest::newRow("session, end batch") << false << int(FailedFileRule::EndBatch) << stopped << QStringList{"b broken"};
    QTest::newRow("session, go on") << false << int(FailedFileRule::GoOn) << all << QStringList();
    QTest::newRow("runner, end batch") << true << int(FailedFileRule::EndBatch) << stopped << QStringList{"b broken"};
    QTest::newRow("runner, go on") << true << int(FailedFileRule::GoOn) << all << QStringList();
}

void TestPipeline::failedFileRule()
{
    QFETCH(bool, runner);
    QFETCH(int, rule);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, errors);
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    // Throwing when b's name is reported makes the reading of b fail.
    host.onFileName = [](const QString& path) {
        if (path.endsWith(QLatin1String("b.txt")))
            throw std::runtime_error("b broken");
    };
    const QStringList files{write(QStringLiteral("a.txt"), QStringLiteral("one")),
                            write(QStringLiteral("b.txt"), QStringLiteral("two")),
                            write(QStringLiteral("c.txt"), QStringLiteral("three"))};
    QStringList reports;
    BatchResult r;
    if (runner) {
        ParallelBatch batch(s, 1);
        // The runner takes the rule as failedFile, and the session takes it as failedFileRule.
        batch.failedFile = FailedFileRule(rule);
        batch.fileDone = [&reports](const BatchFileReport& f) {
            reports << QStringLiteral("%1 %2 %3").arg(f.index).arg(int(f.outcome)).arg(f.error);
        };
        r = batch.run(files);
    } else {
        s.failedFileRule = FailedFileRule(rule);
        r = s.RunBatch(files);
    }
    QStringList names;
    for (const TListRecord& row : s.ListRecords)
        names << row.Values[ColFileName];
    QCOMPARE(names, rows);
    // Under GoOn the failure is neither returned nor reported to the host.
    QCOMPARE(r.failed, !errors.isEmpty());
    QCOMPARE(r.error, errors.value(0));
    QCOMPARE(host.errors, errors);
    // The failed file counts as processed: 2 when the batch ends at b, and 3 when it goes on to c.
    QCOMPARE(r.processed, FailedFileRule(rule) == FailedFileRule::EndBatch ? 2 : 3);
    if (runner)
        QCOMPARE(reports.value(1), QStringLiteral("1 %1 b broken").arg(int(ProcessOutcome::Failed)));
    QCOMPARE(host.events.last(), QStringLiteral("unlock"));
}

// The window runs a batch off its interface thread and cancels it from there: the rows of the
// files before the cancel stay, the file being read gets none, the controls are unlocked.
void TestPipeline::batchOnWorkerThread()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << write(QStringLiteral("f%1.txt").arg(i), QStringLiteral("one two"));
    std::promise<void> reached, cancelled;
    std::future<void> reachedFuture = reached.get_future();
    std::shared_future<void> cancelledFuture = cancelled.get_future().share();
    // At f4 the worker signals the main thread and then blocks until the cancel has been
    // requested, so the cancel always lands while f4 is being read.
    host.onFileName = [&reached, cancelledFuture](const QString& path) {
        if (path.endsWith(QLatin1String("f4.txt"))) {
            reached.set_value();
            cancelledFuture.wait();
        }
    };
    BatchResult r;
    std::thread worker([&s, &files, &r] {
        ParallelBatch batch(s, 1);
        r = batch.run(files);
    });
    // The order matters: the cancel is requested before the worker is released, otherwise f4 could
    // finish and get a row.
    reachedFuture.wait();
    s.RequestCancel();
    cancelled.set_value();
    worker.join();
    QVERIFY(r.cancelled);
    // f0 to f3 keep their rows, and f4 gets none.
    QCOMPARE(s.ListRecords.size(), 4);
    QCOMPARE(s.ListRecords.last().Values[ColFileName], QStringLiteral("f3.txt"));
    QCOMPARE(host.events.first(), QStringLiteral("lock"));
    QCOMPARE(host.events.last(), QStringLiteral("unlock"));
}

void TestPipeline::serversClosedOncePerBatch()
{
    AnalysisSession s;
    int closed = 0;
    bool released = false;
    // A null pointer with a deleter that sets released lets the test see when the last owner lets
    // go, without a real server.
    s.ctx.conversionServer = std::shared_ptr<IConversionServer>(nullptr, [&released](IConversionServer*) {
        released = true;
    });
    s.ctx.closeServersHook = [&closed](BatchContext& ctx) {
        ++closed;
        QCOMPARE(ctx.conversionServer.use_count(), 1);  // still there for the hook to end
    };
    const QString a = write(QStringLiteral("a.txt"), QStringLiteral("a"));
    // Two files in one batch still close the servers only once.
    s.RunBatch({a, a});
    QCOMPARE(closed, 1);
    QVERIFY(released);
    // After the batch the hook is cleared and the server is released.
    QVERIFY(!s.ctx.closeServersHook);
    s.RunBatch({a});
    QCOMPARE(closed, 1);  // the hook belongs to the server it ended
}

void TestPipeline::refresh()
{
    AnalysisSession s;
    const QString a = write(QStringLiteral("a.txt"), QStringLiteral("one"));
    const QString b = write(QStringLiteral("b.txt"), QStringLiteral("two words"));
    const QString c = write(QStringLiteral("c.txt"), QStringLiteral("three small words"));
    s.RunBatch({a, b, c});
    s.ListRecords[0].setText(ColRate, QStringLiteral("0.11"));
    s.ListRecords[1].setText(ColRate, QStringLiteral("0.22"));
    // Row b is unchecked by hand, and the call reports a change.
    QVERIFY(s.UserCheckStatesChanged({true, false, true}));
    // The files change on disk; the unchecked row keeps its old counts.
    write(QStringLiteral("a.txt"), QStringLiteral("now four words here"));
    write(QStringLiteral("b.txt"), QStringLiteral("now five words are here"));
    // Refresh visits all three rows. The checked a is read again and gives 4 words, the unchecked
    // b keeps 2, and c stays at 3. Totals count checked rows only: 4 + 3 = 7.
    const BatchResult r = s.Refresh();
    QCOMPARE(r.processed, 3);
    QCOMPARE(s.ListRecords.size(), 3);
    QCOMPARE(s.ListRecords.at(0).Values[ColWords], QStringLiteral("4"));
    QCOMPARE(s.ListRecords.at(1).Values[ColWords], QStringLiteral("2"));
    QVERIFY(!s.ListRecords.at(1).Checked);
    QVERIFY(s.ListRecords.at(2).Checked);
    // Rates follow the rows through the refresh; c never had an edited rate and shows the default
    // "0.08".
    QCOMPARE(s.ListRecords.at(0).Values[ColRate], QStringLiteral("0.11"));
    QCOMPARE(s.ListRecords.at(1).Values[ColRate], QStringLiteral("0.22"));
    QCOMPARE(s.ListRecords.at(2).Values[ColRate], QStringLiteral("0.08"));
    QCOMPARE(s.Totals.WordCount, QStringLiteral("7"));
    // The refresh leaves its copy of the three old rows behind.
    QCOMPARE(s.List.OldListRecords.size(), 3);

    // "Remove all" forgets the old rates too.
    s.RemoveAll();
    QVERIFY(s.List.OldListRecords.isEmpty());
    // With no rows, the file count shows kNotAvailable.
    QCOMPARE(s.Totals.FileCount, kNotAvailable);
}

void TestPipeline::refreshCancelDropsTheRest()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << write(QStringLiteral("f%1.txt").arg(i), QStringLiteral("w"));
    s.RunBatch(files);
    host.onProcessMessages = [&s] { s.RequestCancel(); };
    // A cancel after the first refreshed file leaves one of four rows: rows not yet refreshed are
    // dropped, not kept with their old values.
    QVERIFY(s.Refresh().cancelled);
    QCOMPARE(s.ListRecords.size(), 1);
    QVERIFY(!s.ControlsLocked);
}

void TestPipeline::customAnalysis()
{
    AnalysisSession s;
    s.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles"), false);
    // With automatic analysis off, the row is added with zero counts.
    s.RunBatch({write(QStringLiteral("a.txt"), QStringLiteral("abc {hello} def {world} ghi"))});
    CustomBlockSettings blocks;
    blocks.command.action = BlockAction::Remove;
    // Remove drops the braced blocks and leaves "abc def ghi", which is 3 words.
    s.CustomAnalysis(blocks);
    QCOMPARE(s.ListRecords.at(0).Values[ColWords], QStringLiteral("3"));
    QCOMPARE(s.ListRecords.at(0).Values[ColCharsSpaces], QStringLiteral("13"));  // 9 + the 4 spaces of the text
    // Custom mode is off once CustomAnalysis returns, and automatic analysis is still off as it
    // was.
    QVERIFY(!s.ctx.CustomAnalysisOn);
    QVERIFY(!s.ctx.options.checked("BoxAutoAnalyzeFiles"));
    s.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles"), true);
    s.Refresh();  // switched off again: the whole text counts
    // Without custom mode all 5 words count, "hello" and "world" included.
    QCOMPARE(s.ListRecords.at(0).Values[ColWords], QStringLiteral("5"));
}

void TestPipeline::analyze()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    QVERIFY(!s.Analyze().ran);  // no rows: nothing happens
    // With all three options off, the batch adds the row uncounted, with 0 words.
    for (const char* c : {"BoxAnalyzeSentencesRepetitions", "BoxAnalyzeTextStatistics", "BoxAutoAnalyzeFiles"})
        s.ctx.options.set(QLatin1String(c), false);
    s.RunBatch({write(QStringLiteral("a.txt"), QStringLiteral("Hello world. Hello world."))});
    QCOMPARE(s.ListRecords.at(0).Values[ColWords], QStringLiteral("0"));
    QStringList during;
    // Records the three options while the file is being read.
    host.onFileName = [&s, &during](const QString&) {
        for (const char* c : {"BoxAnalyzeSentencesRepetitions", "BoxAnalyzeTextStatistics", "BoxAutoAnalyzeFiles"})
            during << QString::number(s.ctx.options.checked(c));
    };
    const AnalyzeResult r = s.Analyze();
    QVERIFY(r.ran);
    // Analyze turns all three options on for its run, and the loop below shows it sets them back
    // to off afterwards.
    QCOMPARE(during, QStringList({"1", "1", "1"}));
    for (const char* c : {"BoxAnalyzeSentencesRepetitions", "BoxAnalyzeTextStatistics", "BoxAutoAnalyzeFiles"})
        QVERIFY(!s.ctx.options.checked(c));
    // Two equal sentences give 4 words and 1 unique sentence, so half the sentences are repeats:
    // 50.00%.
    QCOMPARE(s.ListRecords.at(0).Values[ColWords], QStringLiteral("4"));
    QCOMPARE(s.ListRecords.at(0).Values[ColUniqueSentences], QStringLiteral("1"));
    QCOMPARE(s.Totals.SentencesRepetitions, QStringLiteral("50.00%"));
    // The completion message goes to the host as a notice and is also returned.
    QCOMPARE(host.lastNotice(), r.message);
    QVERIFY(r.message.startsWith(QLatin1String("Analysis completed in 0 min ")));
    QVERIFY(!s.ControlsLocked);
}

// The milliseconds are split into minutes, seconds and milliseconds: 61234 gives 1 min, 1 sec and
// 234 ms. Minutes are not folded into hours, so 3600000 shows as 60 min.
void TestPipeline::analysisCompletedText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("61,234 ms") << qint64(61234) << "Analysis completed in 1 min 1 sec 234 ms!";
    QTest::newRow("under a second") << qint64(7) << "Analysis completed in 0 min 0 sec 7 ms!";
    QTest::newRow("an hour") << qint64(3600000) << "Analysis completed in 60 min 0 sec 0 ms!";
}

void TestPipeline::analysisCompletedText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(AnalysisCompletedText(ms), text);
    // Progress is a percentage with two decimals: 4525 of 10000 gives 45.25%.
    QCOMPARE(FileProgressText(4525, 10000), QStringLiteral("Analysing content...45.25%"));
}

void TestPipeline::showStatistics()
{
    AnalysisSession s;
    s.ctx.options.set(QStringLiteral("BoxAnalyzeTextStatistics"), false);
    s.ctx.options.set(QStringLiteral("BoxAnalyzeSentencesRepetitions"), false);
    s.RunBatch({write(QStringLiteral("a.txt"), QStringLiteral("Hello world. hello again."))});
    // With both analysis options off, the batch builds no word list.
    QVERIFY(s.GlobalStatistics.StatWords().isEmpty());

    // ShowWordStats returns true when it built the list.
    QVERIFY(s.ShowWordStats());
    // "Hello" and "hello" merge because case sensitivity is not set, which leaves hello with 2,
    // world and again.
    QCOMPARE(s.GlobalStatistics.StatWords().size(), 3);
    QCOMPARE(s.GlobalStatistics.StatWords().at(0).Value, QStringLiteral("hello"));
    QCOMPARE(s.GlobalStatistics.StatWords().at(0).Count, 2);
    QVERIFY(!s.ctx.options.checked("BoxAnalyzeTextStatistics"));
    QVERIFY(s.ctx.options.checked("BoxAnalyzeSentencesRepetitions"));  // stays checked
    QVERIFY(!s.ShowWordStats());                                         // the list is there

    s.ctx.options.set(QStringLiteral("BoxAnalyzeSentencesRepetitions"), false);
    s.ClearStatistics();
    // The two sentences of the file give two entries.
    QVERIFY(s.ShowSentenceStats());
    QCOMPARE(s.GlobalStatistics.StatSentences().size(), 2);
    QVERIFY(!s.ctx.options.checked("BoxAnalyzeTextStatistics"));
    QVERIFY(!s.ctx.options.checked("BoxAnalyzeSentencesRepetitions"));  // all three restored
    // BoxAutoAnalyzeFiles was never switched off here, so it comes back checked.
    QVERIFY(s.ctx.options.checked("BoxAutoAnalyzeFiles"));

    // "Case sensitive" changed: the merged lists no longer apply.
    s.setCheck("BoxCaseSensitiveStats", true);
    QVERIFY(s.GlobalStatistics.StatWords().isEmpty());
}

void TestPipeline::checkChangesAndRates()
{
    AnalysisSession s;
    s.RunBatch({write(QStringLiteral("a.txt"), QStringLiteral("Hello world.")),
                write(QStringLiteral("b.txt"), QStringLiteral("Other words here."))});
    QVERIFY(!s.GlobalStatistics.StatWords().isEmpty());
    // Checking no rows drops the file count to "0".
    s.ApplyCheckCommand(CheckCommand::None);
    QCOMPARE(s.Totals.FileCount, QStringLiteral("0"));
    QVERIFY(!s.GlobalStatistics.StatWords().isEmpty());  // check commands keep the lists
    // With only b checked, "Other words here." gives 3 words.
    s.ApplyCheckCommand(CheckCommand::Selected, {1});
    QCOMPARE(s.Totals.WordCount, QStringLiteral("3"));
    // States equal to the current ones report no change.
    QVERIFY(!s.UserCheckStatesChanged({false, true}));  // nothing changed
    QVERIFY(s.UserCheckStatesChanged({true, true}));
    // With both rows checked, the word count is 2 + 3 = 5.
    QCOMPARE(s.Totals.WordCount, QStringLiteral("5"));
    QVERIFY(s.GlobalStatistics.StatWords().isEmpty());  // changed by hand: lists cleared

    s.ChangeRate(0.5);
    QCOMPARE(s.ListRecords.at(0).Values[ColRate], QStringLiteral("0.5"));
    // 5 words at 0.5 each give 2.50 in the currency of the default options.
    QCOMPARE(s.Totals.TotalAmount, QStringLiteral("2.50 EUR"));
    s.RunBatch({write(QStringLiteral("c.txt"), QStringLiteral("x"))});
    // A row added after ChangeRate takes the new rate, shown with two decimals.
    QCOMPARE(s.ListRecords.at(2).Values[ColRate], QStringLiteral("0.50"));
}

void TestPipeline::automation()
{
    AnalysisSession s;
    RecordingHost host;
    s.ctx.host = &host;
    QCOMPARE(s.GetFileStatistic(0), QString());  // before the first analysis
    const QString a = write(QStringLiteral("letter.txt"), QStringLiteral("Dear reader, hello."));
    // AnalyzeFile counts a file for automation without adding rows or sending any event to the
    // host.
    s.AnalyzeFile(a);
    // The automation flag is off again after the call.
    QVERIFY(!s.ctx.OleProcessing);
    QVERIFY(s.ListRecords.isEmpty());
    QVERIFY(host.events.isEmpty());  // no progress, no rows shown
    // Index 0 gives the 3 words of "Dear reader, hello.", index 23 gives the file name, and index
    // 10 gives the full path.
    QCOMPARE(s.GetFileStatistic(0), QStringLiteral("3"));
    QCOMPARE(s.GetFileStatistic(23), QStringLiteral("letter.txt"));
    QCOMPARE(s.GetFileStatistic(10), a);
    // Indices outside the table, 24 and -1, give kNotAvailable.
    QCOMPARE(s.GetFileStatistic(24), kNotAvailable);
    QCOMPARE(s.GetFileStatistic(-1), kNotAvailable);

    // A cancel left from a batch does not stop the next automation call.
    s.RequestCancel();
    s.AnalyzeFile(write(QStringLiteral("b.txt"), QStringLiteral("one two")));
    // The second file's 2 words show that the pending cancel did not stop the call.
    QCOMPARE(s.GetFileStatistic(0), QStringLiteral("2"));
}

void TestPipeline::automationErrorsAreLogged()
{
    AnalysisSession s;
    s.AnalyzeFile(write(QStringLiteral("first.txt"), QStringLiteral("kept values")));
    // From now on the metadata step throws for every file.
    s.ctx.processMetaFile = [](const QString&) { throw std::runtime_error("metadata failed"); };
    // The log is removed first, so the read below sees what the failing call wrote.
    QFile::remove(Paths::logFilePath());
    s.AnalyzeFile(write(QStringLiteral("second.txt"), QStringLiteral("x")));
    QVERIFY(!s.ctx.OleProcessing);
    // The failed call leaves the previous file's values in place.
    QCOMPARE(s.GetFileStatistic(23), QStringLiteral("first.txt"));  // the previous values remain
    QFile log(Paths::logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll());
    // The logged line names the automation method, the exception type and its message, and ends in
    // CRLF.
    QVERIFY2(line.contains(QLatin1String("] Error: OLE.AnalyzeFile->std::runtime_error(metadata failed)\r\n")),
             qPrintable(line));
    // The line opens with a bracketed prefix before "Error:".
    QVERIFY(line.startsWith(QLatin1Char('[')));
}

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
