// Files read on several threads give what they give one after another: rows, merged word and
// sentence lists, the host's messages in list order; a cancel keeps the rows taken so far.
#include "RecordingHost.h"
#include "extraction/TextFile.h"
#include "workflow/ParallelBatch.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {

// Also writes down the messages and the merged-statistics signal, in order.
class Host : public RecordingHost {
public:
    void ReportError(const QString& pending, const QString& details) override
    {
        events << QStringLiteral("error ") + pending;
        RecordingHost::ReportError(pending, details);
    }
    void Notice(MessageKind kind, const QString& text) override
    {
        events << QStringLiteral("notice %1 ").arg(int(kind)) + text;
        RecordingHost::Notice(kind, text);
    }
    void StatisticsChanged() override { events << QStringLiteral("statistics"); }
};

struct Run {
    QVector<TListRecord> rows;
    QVector<TStatRecord> words;
    QVector<TStatRecord> sentences;
    RecordingHost events;  // the ones compared
    QStringList reports;   // fileDone, in order
    BatchResult result;
    bool extractionFailed = false;
};

QVector<TStatRecord> records(const FrequencyTable& t)
{
    QVector<TStatRecord> r;
    for (int i = 0; i < t.size(); ++i)
        r << t.at(i);
    return r;
}

} // namespace

namespace tw {
bool operator==(const TStatRecord& a, const TStatRecord& b) { return a.Value == b.Value && a.Count == b.Count; }
} // namespace tw

namespace QTest {
template <>
char* toString(const TStatRecord& r)
{
    return qstrdup(qPrintable(QStringLiteral("%1x%2").arg(r.Count).arg(r.Value)));
}
} // namespace QTest

class TestParallelBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsOneAfterAnother_data();
    void sameAsOneAfterAnother();
    void cancelKeepsTheRowsTaken_data();
    void cancelKeepsTheRowsTaken();

private:
    Run run(int jobs, const QStringList& options, int cancelAfter = -1);
    QTemporaryDir m_dir;
    QStringList m_files;
};

void TestParallelBatch::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // Texts that share words and sentences in different cases, so the merged lists depend on
    // the order files are merged in; some paths are missing (an error each, in its turn).
    const QStringList vocabulary = {"Alpha", "beta", "GAMMA", "delta", "alpha", "Beta", "epsilon", "zeta", "eta",
                                    "theta", "iota", "kappa", "42", "7up"};
    QRandomGenerator rng(20240611);
    const QDir d(m_dir.path());
    for (int f = 0; f < 60; ++f) {
        const QString path = d.filePath(QStringLiteral("f%1.txt").arg(f, 3, 10, QLatin1Char('0')));
        if (f % 13 == 5) {
            m_files << path + QStringLiteral(".missing");
            continue;
        }
        QString text;
        const int sentences = 1 + int(rng.bounded(40)) * (f % 7 == 0 ? 50 : 1);
        for (int s = 0; s < sentences; ++s) {
            const int words = 1 + int(rng.bounded(6));
            for (int w = 0; w < words; ++w)
                text += vocabulary.at(int(rng.bounded(vocabulary.size()))) + QLatin1Char(' ');
            text += s % 3 ? QStringLiteral(". ") : QStringLiteral("!\r\n");
        }
        QVERIFY(SaveWideStringToFile(text, path));
        m_files << path;
    }
}

Run TestParallelBatch::run(int jobs, const QStringList& options, int cancelAfter)
{
    AnalysisSession s;
    Host host;
    s.ctx.host = &host;
    for (const QString& o : options)
        s.ctx.options.set(o.section(QLatin1Char('='), 0, 0), o.section(QLatin1Char('='), 1));
    Run r;
    ParallelBatch batch(s, jobs);
    batch.fileDone = [&](const BatchFileReport& f) {
        r.reports << QStringLiteral("%1 %2 %3 %4")
                         .arg(f.index)
                         .arg(f.path.section(QLatin1Char('/'), -1))
                         .arg(int(f.outcome))
                         .arg(f.extractionFailed);
        if (f.index == cancelAfter)
            s.RequestCancel();
    };
    r.result = batch.run(m_files);
    r.rows = s.ListRecords;
    r.words = records(s.GlobalStatistics.StatWords());
    r.sentences = records(s.GlobalStatistics.StatSentences());
    r.events.events = host.only({"file ", "row ", "error ", "notice ", "statistics", "totals ", "lock", "unlock"});
    r.extractionFailed = s.ctx.ExtractionFailed;
    return r;
}

void TestParallelBatch::sameAsOneAfterAnother_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("2 threads") << 2 << QStringList{};
    QTest::newRow("4 threads, case sensitive") << 4 << QStringList{"BoxCaseSensitiveStats.Checked=true"};
    QTest::newRow("7 threads, numbers as words off") << 7
                                                     << QStringList{"BoxCountWordWithNumsAsNums.Checked=true",
                                                                    "BoxIgnoreSentencesContainingNumbers.Checked=true"};
    QTest::newRow("3 threads, no text statistics") << 3 << QStringList{"BoxAnalyzeTextStatistics.Checked=false"};
}

void TestParallelBatch::sameAsOneAfterAnother()
{
    QFETCH(int, jobs);
    QFETCH(QStringList, options);
    const Run one = run(1, options);
    const Run many = run(jobs, options);
    QVERIFY(one.rows.size() >= 55);
    QCOMPARE(many.rows.size(), one.rows.size());
    for (int i = 0; i < one.rows.size(); ++i) {
        QCOMPARE(many.rows.at(i).Values, one.rows.at(i).Values);
        QCOMPARE(many.rows.at(i).Checked, one.rows.at(i).Checked);
    }
    QCOMPARE(many.words, one.words);
    QCOMPARE(many.sentences, one.sentences);
    if (!options.contains(QLatin1String("BoxAnalyzeTextStatistics.Checked=false")))
        QVERIFY(one.words.size() >= 10);
    QCOMPARE(many.events.events, one.events.events);
    QCOMPARE(one.events.only({"file "}).size(), 60);
    QCOMPARE(many.reports, one.reports);
    QCOMPARE(many.extractionFailed, one.extractionFailed);
    QVERIFY(one.extractionFailed);
    QCOMPARE(many.result.added, one.result.added);
    QCOMPARE(many.result.processed, one.result.processed);
    QVERIFY(!many.result.cancelled);
}

void TestParallelBatch::cancelKeepsTheRowsTaken_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one after another") << 1;
    QTest::newRow("4 threads") << 4;
}

void TestParallelBatch::cancelKeepsTheRowsTaken()
{
    QFETCH(int, jobs);
    const Run full = run(1, {});
    const Run r = run(jobs, {}, 9);
    QVERIFY(r.result.cancelled);
    QCOMPARE(r.reports.size(), 10);
    QCOMPARE(r.rows.size(), full.result.added < 60 ? 9 : 10);  // files 0..9; 5 is missing
    for (int i = 0; i < r.rows.size(); ++i)
        QCOMPARE(r.rows.at(i).Values, full.rows.at(i).Values);
    QVERIFY(r.events.events.endsWith(QStringLiteral("unlock")));
}

QTEST_GUILESS_MAIN(TestParallelBatch)
#include "tst_parallelbatch.moc"
