// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files read on several threads give what they give one after another: rows, merged word and
// sentence lists, the counts Word documents store, the unknown-format
// questions and answers, the host's messages in list order; a cancel keeps the rows taken so far.
#include "common/RecordingHost.h"
#include "io/TextFile.h"
#include "extraction/pdfmaker.h"
#include "word/DocxBuilder.h"
#include "workflow/ParallelBatch.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using twtest::RecordingHost;

namespace {

// Also writes down the messages and the merged-statistics signal, in order.
class Host : public RecordingHost {
public:
    // Each override logs its own line first and then calls the RecordingHost version, so the base
    // recording still happens; StatisticsChanged only logs.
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
    // Answers in turn: this file as HTML, skip it, no answer, all files as text.
    FileFormatDecision AskFileFormat(const QString& fileName) override
    {
        static const FileFormatDecision answers[] = {{FileFormatAnswer::ForThisFile, FileFormatChoice::Html},
                                                     {FileFormatAnswer::SkipFile, FileFormatChoice::NormalText},
                                                     {FileFormatAnswer::None, FileFormatChoice::NormalText},
                                                     {FileFormatAnswer::ForAllFiles, FileFormatChoice::NormalText}};
        // The post-increment walks the table one question at a time, and qMin keeps every question
        // after the fourth on the last answer.
        const FileFormatDecision d = answers[qMin(m_asked++, 3)];
        // The answer's enum value goes into the event, which is why the expected questions end in
        // 1, 3, 0 and 2.
        events << QStringLiteral("ask %1 %2").arg(fileName).arg(int(d.answer));
        return d;
    }

private:
    int m_asked = 0;
};

// Everything one batch run leaves behind, copied out of its session and host so that two runs can
// be compared afterwards.
struct Run {
    QVector<TListRecord> rows;
    QVector<TStatRecord> words;
    QVector<TStatRecord> sentences;
    RecordingHost events;  // the ones compared
    QStringList reports;   // fileDone, in order
    BatchResult result;
    bool extractionFailed = false;
};

// Copies the table in its own order, so the merged lists compare as vectors and print through the
// toString below.
QVector<TStatRecord> records(const FrequencyTable& t)
{
    QVector<TStatRecord> r;
    for (int i = 0; i < t.size(); ++i)
        r << t.at(i);
    return r;
}

} // namespace

namespace tw {
// Equality on text and count only, which QCOMPARE needs to compare vectors of records.
bool operator==(const TStatRecord& a, const TStatRecord& b) { return a.Value == b.Value && a.Count == b.Count; }
} // namespace tw

namespace QTest {
// Prints a record as count, "x", text when a comparison fails; QtTest frees the string with
// delete[], hence qstrdup.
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
    // the order files are merged in; text, Word, PDF and unknown formats, missing and damaged
    // files.
    const QStringList vocabulary = {"Alpha", "beta", "GAMMA", "delta", "alpha", "Beta", "epsilon", "zeta", "eta",
                                    "theta", "iota", "kappa", "42", "7up"};
    // A fixed seed writes the same 60 files on every run, so the counts checked below stay stable.
    QRandomGenerator rng(20240611);
    const QDir d(m_dir.path());
    // Returns true only when the file opens and every byte is written.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // The first matching rule picks a file's kind: f % 13 == 5 missing, f % 17 == 3 damaged .docx,
    // f % 6 == 2 .docx with stored counts, f % 9 == 4 unknown .qqq, f % 10 == 7 PDF, and plain
    // text otherwise.
    for (int f = 0; f < 60; ++f) {
        const QString base = d.filePath(QStringLiteral("f%1").arg(f, 3, 10, QLatin1Char('0')));
        QStringList sentences;
        // Every seventh file is much longer: count is 1 + r * 50 for r below 40, up to 1951
        // sentences, against at most 40 in the other files.
        const int count = 1 + int(rng.bounded(40)) * (f % 7 == 0 ? 50 : 1);
        for (int s = 0; s < count; ++s) {
            QString sentence;
            // bounded(6) gives 0 to 5 and the loop runs down to 0 inclusive, so a sentence has 1
            // to 6 words.
            for (int w = int(rng.bounded(6)); w >= 0; --w)
                sentence += vocabulary.at(int(rng.bounded(vocabulary.size()))) + QLatin1Char(' ');
            // One sentence in three ends with "!", and the rest end with ".".
            sentences << sentence + (s % 3 ? QStringLiteral(".") : QStringLiteral("!"));
        }
        QString path = base + QStringLiteral(".txt");
        if (f % 13 == 5) {
            path = base + QStringLiteral(".missing.txt");  // never written
        } else if (f % 17 == 3) {
            // Files 3, 20, 37 and 54 land here.
            QVERIFY(write(path = base + QStringLiteral(".docx"), "not a package"));  // an error message
        } else if (f % 6 == 2) {
            // Word's own counts, different in every document, carried to the files after it.
            const QString stored = QStringLiteral("<Pages>%1</Pages><Words>%2</Words><Characters>%3</Characters>"
                                                  "<CharactersWithSpaces>%4</CharactersWithSpaces><Lines>%5</Lines>"
                                                  "<Paragraphs>%6</Paragraphs>")
                                       .arg(f)
                                       .arg(1000 + f)
                                       .arg(5000 + f)
                                       .arg(6000 + f)
                                       .arg(100 + f)
                                       .arg(10 + f);
            // Each document's stored values follow its index, so f008 stores 1008 words and 8
            // pages.
            QVERIFY(write(path = base + QStringLiteral(".docx"),
                          tw::test::DocxBuilder(tw::test::paras(sentences)).app(stored).zip()));
        } else if (f % 9 == 4) {
            // Files 4, 13, 22, 40, 49 and 58 land here; 31 also has f % 9 == 4 but is caught first
            // by the missing rule.
            QVERIFY(write(path = base + QStringLiteral(".qqq"), sentences.join(QLatin1Char(' ')).toUtf8()));
        } else if (f % 10 == 7) {
            PdfMaker pdf;
            // The first page gets at most 40 sentences, and the second page gets none.
            pdf.pages << sentences.mid(0, 40) << QStringList();
            if (f == 27)
                pdf.pages = {QStringList()};  // no text at all: a warning
            QVERIFY(write(path = base + QStringLiteral(".pdf"), pdf.build()));
        } else {
            // Odd-numbered files join their sentences with CRLF, and even-numbered ones with a
            // single space.
            QVERIFY(SaveWideStringToFile(sentences.join(f % 2 ? QStringLiteral("\r\n") : QStringLiteral(" ")), path));
        }
        m_files << path;
    }
}

// A fresh session and host for each call, so nothing carries over between the runs being compared.
Run TestParallelBatch::run(int jobs, const QStringList& options, int cancelAfter)
{
    AnalysisSession s;
    Host host;
    s.ctx.host = &host;
    // Each option string is split at its first '=' into a name and a value.
    for (const QString& o : options)
        s.ctx.options.set(o.section(QLatin1Char('='), 0, 0), o.section(QLatin1Char('='), 1));
    Run r;
    ParallelBatch batch(s, jobs);
    // Records the index, file name, outcome, extraction flag and reason for each file; the cancel
    // for cancelAfter is asked for right after that file's report.
    batch.fileDone = [&](const BatchFileReport& f) {
        r.reports << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(f.index)
                         .arg(f.path.section(QLatin1Char('/'), -1))
                         .arg(int(f.outcome))
                         .arg(f.extractionFailed)
                         .arg(f.failureReason);
        if (f.index == cancelAfter)
            s.RequestCancel();
    };
    r.result = batch.run(m_files);
    r.rows = s.ListRecords;
    r.words = records(s.GlobalStatistics.StatWords());
    r.sentences = records(s.GlobalStatistics.StatSentences());
    // Only events that start with these prefixes are kept for the comparison; other recorded lines
    // are dropped.
    r.events.events =
        host.only({"file ", "row ", "error ", "notice ", "statistics", "totals ", "lock", "unlock", "ask "});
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
    // The run with one job is the reference for the threaded run.
    const Run one = run(1, options);
    const Run many = run(jobs, options);
    QVERIFY(one.rows.size() >= 50);
    QCOMPARE(many.rows.size(), one.rows.size());
    for (int i = 0; i < one.rows.size(); ++i) {
        QCOMPARE(many.rows.at(i).Values, one.rows.at(i).Values);
        QCOMPARE(many.rows.at(i).Checked, one.rows.at(i).Checked);
    }
    QCOMPARE(many.words, one.words);
    QCOMPARE(many.sentences, one.sentences);
    if (!options.contains(QLatin1String("BoxAnalyzeTextStatistics.Checked=false")))
        QVERIFY(one.words.size() >= 10);
    // Messages and questions must come in the same order, not just in the same number.
    QCOMPARE(many.events.events, one.events.events);
    // There is one "file " event per input, the missing and skipped files included. Files 49 and
    // 58 are asked nothing, because the answer for all files came earlier.
    QCOMPARE(one.events.only({"file "}).size(), 60);
    // What the comparison rests on: questions asked until the answer for all files, messages,
    // and each Word document's own counts.
    QCOMPARE(one.events.only({"ask "}),
             QStringList({"ask f004.qqq 1", "ask f013.qqq 3", "ask f022.qqq 0", "ask f040.qqq 2"}));
    QVERIFY(one.events.only({"error "}).size() >= 2);
    QVERIFY(one.events.only({"notice "}).size() >= 1);
    const auto row = [&one](const char* name) {
        for (const TListRecord& r : one.rows)
            if (r.Values[ColFileName] == QLatin1String(name))
                return r;
        return TListRecord();
    };
    // f008 is a .docx (8 % 6 == 2), so its stored values are 1000 + 8 words and 8 pages; f026
    // likewise gives 1026.
    QCOMPARE(row("f008.docx").Values[ColMSWords], QStringLiteral("1008"));
    QCOMPARE(row("f008.docx").Values[ColMSPages], QStringLiteral("8"));
    QCOMPARE(row("f026.docx").Values[ColMSWords], QStringLiteral("1026"));
    // The per-file reports, and with them each file's outcome, match between the two runs.
    QCOMPARE(many.reports, one.reports);
    QCOMPARE(many.extractionFailed, one.extractionFailed);
    // At least one of the 60 files fails extraction.
    QVERIFY(one.extractionFailed);
    QCOMPARE(many.result.added, one.result.added);
    QCOMPARE(many.result.processed, one.result.processed);
    // The threaded run finished without being cancelled.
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
    // The cancel is asked for in the report of file 9.
    const Run r = run(jobs, {}, 9);
    QVERIFY(r.result.cancelled);
    // There are exactly ten reports: no file after index 9 is reported, with one job or with
    // several.
    QCOMPARE(r.reports.size(), 10);
    int added = 0;  // rows of files 0..9 when nothing is cancelled
    // The third field of a full-run report is the outcome number; counting the Added ones among
    // files 0 to 9 gives the rows the cancelled run should keep.
    for (int i = 0; i < 10; ++i)
        added += full.reports.at(i).section(QLatin1Char(' '), 2, 2) == QString::number(int(ProcessOutcome::Added));
    QCOMPARE(r.rows.size(), added);
    for (int i = 0; i < r.rows.size(); ++i)
        QCOMPARE(r.rows.at(i).Values, full.rows.at(i).Values);
    // The controls are unlocked last, after a cancel too.
    QVERIFY(r.events.events.endsWith(QStringLiteral("unlock")));
}

QTEST_GUILESS_MAIN(TestParallelBatch)
#include "tst_parallelbatch.moc"
