// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// From list rows to a written report: report records with their "N/A" rules, amounts by
// rating type, totals, the written file, failures, and golden reports of three documents.

#include "ReportRows.h"
#include "io/TextFile.h"
#include "reports/ProgramInfo.h"
#include "reports/ReportGenerator.h"
#include "settings/Paths.h"
#include "reports/ReportResources.h"
#include "reports/TemplateBuilder.h"
#include "testpaths.h"
#include "workflow/Pipeline.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using namespace tw::test;

// Each slot builds its own rows and settings from the spec strings in ReportRows.h. golden alone
// runs real documents through an AnalysisSession and compares against files in the test data
// folder.
class TestReportGenerator : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default QLocale so that number text formatted through it is the same on every
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void notAvailableColumns();
    void unparsableRow_data();
    void unparsableRow();
    void amountByRatingType_data();
    void amountByRatingType();
    void totals();
    void writesReportFile();
    void golden_data();
    void golden();
};

void TestReportGenerator::notAvailableColumns()
{
    // Default pricing charges words plus numbers: 10 + 2 = 12 units at rate 0.5 give the 6.0
    // checked below.
    const PricingOptions p;
    TWordStatsReport r;
    // A text file: word-processor columns "N/A" -> all six -1; unique columns each by their own.
    TListRecord txt = rowFrom(QStringLiteral("name=n.txt|words=10|numbers=2|chars=50|spaces=9|sentences=3|unique=6|"
                                             "uniqueSent=2|hangul=1|ms=7|rate=0.5"),
                              p);
    QVERIFY(BuildReportRecord(txt.Values, p, r));
    QCOMPARE(r.Words, 10);
    QCOMPARE(r.Numbers, 2);
    QCOMPARE(r.Characters, 50);
    QCOMPARE(r.Spaces, 9);
    QCOMPARE(r.Sentences, 3);
    QCOMPARE(r.UniqueWords, 6);
    QCOMPARE(r.UniqueSentences, 2);
    QCOMPARE(r.Hangul, 1);
    // rowFrom never sets these two counts, so they read back as 0.
    QCOMPARE(r.SpacesRed, 0);
    QCOMPARE(r.CharsNum, 0);
    for (qint32 v : {r.MSWords, r.MSChars, r.MSSpaces, r.MSLines, r.MSParagraphs, r.MSPages})
        QCOMPARE(v, -1);
    QCOMPARE(r.Rate, 0.5);
    QCOMPARE(r.Amount, 6.0);  // words & numbers

    // Turning one unique column into kNotAvailable makes only that field -1; unique sentences
    // keeps its value of 2.
    txt.Values[ColUniqueWords] = kNotAvailable;
    QVERIFY(BuildReportRecord(txt.Values, p, r));
    QCOMPARE(r.UniqueWords, -1);
    QCOMPARE(r.UniqueSentences, 2);

    // A .docx row gives the word processor's counts; column 11 alone decides.
    TListRecord doc = rowFrom(QStringLiteral("name=r.docx|ms=7|msSpaces=3"), p);
    QVERIFY(BuildReportRecord(doc.Values, p, r));
    QCOMPARE(r.MSWords, 7);
    QCOMPARE(r.MSChars, 7);
    QCOMPARE(r.MSSpaces, 3);
    QCOMPARE(r.MSPages, 7);
    // With "N/A" in the MS words cell, every MS field becomes -1, even though the other MS cells
    // still hold 7.
    doc.Values[ColMSWords] = kNotAvailable;
    QVERIFY(BuildReportRecord(doc.Values, p, r));
    QCOMPARE(r.MSChars, -1);
    QCOMPARE(r.MSPages, -1);
}

void TestReportGenerator::unparsableRow_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << int(ColWords) << QStringLiteral("many");
    // Exponent notation is rejected, so count cells must hold plain integers.
    QTest::newRow("characters & spaces") << int(ColCharsSpaces) << QStringLiteral("1e3");
    QTest::newRow("hangul") << int(ColHangul) << QString();
    // "N/A" in MS characters is an error while MS words is still numeric, unlike the MS words case
    // above.
    QTest::newRow("MS characters of a .docx row") << int(ColMSChars) << QStringLiteral("N/A");
    QTest::newRow("rate") << int(ColRate) << QStringLiteral("cheap");
}

void TestReportGenerator::unparsableRow()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    const ReportSettings rs;
    QVector<TListRecord> rows = rowsFrom({QStringLiteral("name=a.docx|words=3"), QStringLiteral("name=b.docx|words=4")},
                                         rs.pricing);
    // Only the second row is spoiled, so the error message must name b.docx and not a.docx.
    rows[1].Values[column] = text;
    TWordStatsReport r;
    QString error;
    QVERIFY(!BuildReportRecord(rows[1].Values, rs.pricing, r, &error));
    QVERIFY2(error.contains(QLatin1String("b.docx")), qPrintable(error));

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("_report.htm"));
    // One unreadable row fails the whole report: status Failed, the pending message, non-empty
    // details, and no file written.
    const ReportResult res = GenerateReport(rows, TStatistics(), rs, QString(), out);
    QCOMPARE(res.status, ReportResult::Status::Failed);
    QCOMPARE(res.pendingText, QStringLiteral("Error generating report!"));
    QVERIFY(!res.details.isEmpty());
    QVERIFY(!QFile::exists(out));
}

void TestReportGenerator::amountByRatingType_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("amount");
    // Both rows hold 10 words, 2 numbers, 110 characters, 0 spaces and 7 MS counts, at rate 2;
    // they differ only in extension.
    const QString txt = QStringLiteral("name=a.txt|words=10|numbers=2|chars=110|spaces=0|sentences=4|ms=7|rate=2");
    const QString doc = QStringLiteral("name=a.docx|words=10|numbers=2|chars=110|spaces=0|sentences=4|ms=7|rate=2");
    // 110 characters × 2 = 220.
    QTest::newRow("characters") << QStringLiteral("rating=0") << txt << 220.0;
    // The later "spaces=5" replaces "spaces=0" in parseSpec's hash, so (110 + 5) × 2 = 230.
    QTest::newRow("characters & spaces") << QStringLiteral("rating=1") << (txt + QStringLiteral("|spaces=5")) << 230.0;
    // 110 / 55 = 2 lines × 2 = 4.
    QTest::newRow("lines of 55") << QStringLiteral("rating=2|lineLen=55|lineUnit=1") << txt << 4.0;
    // 110 / 22 = 5 pages × 2 = 10.
    QTest::newRow("pages of 22 characters") << QStringLiteral("rating=3|pageSize=22|pageUnit=0") << txt << 10.0;
    QTest::newRow("words") << QStringLiteral("rating=4") << txt << 20.0;
    // (10 + 2) × 2 = 24, against 10 × 2 = 20 for words alone.
    QTest::newRow("words & numbers") << QStringLiteral("rating=5") << txt << 24.0;
    // The .docx row's 7 MS words × 2 = 14. The .txt row shows N/A there and is charged 0.
    QTest::newRow("MS words of a .docx") << QStringLiteral("rating=6") << doc << 14.0;
    QTest::newRow("MS words of a row showing N/A") << QStringLiteral("rating=6") << txt << 0.0;
}

void TestReportGenerator::amountByRatingType()
{
    QFETCH(QString, settings);
    QFETCH(QString, row);
    QFETCH(double, amount);
    const ReportSettings rs = settingsFrom(settings);
    TWordStatsReport r;
    QVERIFY(BuildReportRecord(rowFrom(row, rs.pricing).Values, rs.pricing, r));
    QCOMPARE(r.Amount, amount);
}

void TestReportGenerator::totals()
{
    const ReportSettings rs = settingsFrom(QStringLiteral("rating=4|lineLen=10|lineUnit=0|pageSize=100|pageUnit=0"));
    const QVector<TListRecord> rows = rowsFrom(
        {QStringLiteral("name=a.docx|words=100|numbers=5|chars=500|spaces=90|sentences=9|hangul=2|ms=11|msSpaces=4|rate=0.10"),
         QStringLiteral("name=b.txt|words=50|numbers=1|chars=250|spaces=40|sentences=5|ms=99|rate=0.20"),
         QStringLiteral("name=c.txt|words=1000|chars=9999|checked=0")},
        rs.pricing);
    TStatistics global;
    FrequencyTable words, sentences;
    for (const char* w : {"alpha", "beta", "gamma"})
        words.add(QString::fromLatin1(w));
    sentences.add(QStringLiteral("one sentence"));
    global.AddWords(words);
    global.AddSentences(sentences);

    ReportInput in;
    // c.txt is unchecked, so CollectReportInput leaves it out: two lines remain, b.txt second, and
    // its 1000 words never reach the totals.
    QVERIFY(CollectReportInput(rows, global, rs.pricing, in));
    QCOMPARE(in.lines.size(), 2);
    QCOMPARE(in.lines[1].values[ColFileName], QStringLiteral("b.txt"));
    const TTotals& t = in.totals;
    QCOMPARE(t.FileCount, 2);
    QCOMPARE(t.Words, 150);
    // Words plus numbers: 100 + 5 + 50 + 1 = 156. Characters with spaces: 590 + 290 = 880.
    QCOMPARE(t.WordsWithNums, 156);
    QCOMPARE(t.Chars, 750);
    QCOMPARE(t.CharsWithSpaces, 880);
    QCOMPARE(t.Sentences, 14);
    QCOMPARE(t.Hangul, 2);
    // Both lines and pages count characters without spaces: 750 / 10 = 75 lines and 750 / 100 =
    // 7.5 pages (880 / 10 would give 88).
    QCOMPARE(t.Lines, 75.0);
    QCOMPARE(t.Pages, 7.5);
    QCOMPARE(t.Amount, 20.0);  // 100 x 0.10 + 50 x 0.20
    QCOMPARE(t.SpacesRed, 0);
    QCOMPARE(t.CharsNum, 0);
    // The .txt row's word-processor fields are -1 and add nothing.
    QCOMPARE(t.MSWords, 11);
    QCOMPARE(t.MSSpaces, 4);
    QCOMPARE(t.MSPages, 11);
    // The unique totals come from the global tables (three distinct words, one sentence), not from
    // summing row cells.
    QCOMPARE(t.UniqueWords, 3);
    QCOMPARE(t.UniqueSentences, 1);
}

void TestReportGenerator::writesReportFile()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("_report.htm"));
    const ReportSettings rs;

    // An empty list: nothing generated, nothing written.
    QCOMPARE(GenerateReport({}, TStatistics(), rs, QString(), out).status, ReportResult::Status::NoRows);
    QVERIFY(!QFile::exists(out));

    // A name with accented and CJK characters checks that non-Latin text survives into both the
    // HTML and the saved file.
    const QVector<TListRecord> rows = rowsFrom({QStringLiteral("name=\u00e9t\u00e9 \u4e2d.txt|words=3")}, rs.pricing);
    const ReportResult res = GenerateReport(rows, TStatistics(), rs, QString(), out);
    QCOMPARE(res.status, ReportResult::Status::Written);
    QVERIFY(res.html.contains(QStringLiteral(">\u00e9t\u00e9 \u4e2d.txt</td>")));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(2) == QByteArray("\xFF\xFE", 2));  // UTF-16 LE with its mark
    QString back;
    QVERIFY(LoadWideStringFromFile(out, back));
    // Reading the file back gives exactly res.html, so the written file and the returned text are
    // the same.
    QCOMPARE(back, res.html);
    QVERIFY(Paths::reportFilePath().endsWith(QLatin1String("/_report.htm")));

    // A folder that cannot take the file: the generation error, not a crash.
    const ReportResult bad = GenerateReport(rows, TStatistics(), rs, QString(), dir.filePath(QStringLiteral("no/such/dir/r.htm")));
    QCOMPARE(bad.status, ReportResult::Status::Failed);
    QCOMPARE(bad.pendingText, QStringLiteral("Error generating report!"));
}

void TestReportGenerator::golden_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("golden");
    QTest::newRow("default template") << QString() << QStringLiteral("golden_default.htm");
    // Every builder choice is switched on both as a column and in the totals row.
    QVector<TemplateColumnChoice> all = DefaultTemplateChoices();
    for (TemplateColumnChoice& c : all)
        c.column = c.totals = true;
    QTest::newRow("every builder column") << BuildReportTemplateText(all) << QStringLiteral("golden_all_columns.htm");
}

void TestReportGenerator::golden()
{
    QFETCH(QString, templ);
    QFETCH(QString, golden);
    // Three real documents through the pipeline; the third row is left unchecked.
    AnalysisSession session;
    session.ctx.options.set(QStringLiteral("EditRate"), 0.1);
    session.ctx.options.set(QStringLiteral("EditTax"), 20);
    session.ctx.options.set(QStringLiteral("EditCurrency"), QStringLiteral("USD"));
    const QString data = QStringLiteral(TW_TEST_DATA_DIR "/reports");
    // The repeated alpha.txt is also Added, making four records. Index 3, that repeat, is then
    // unchecked.
    for (const char* name : {"alpha.txt", "beta.txt", "gamma.txt", "alpha.txt"})
        QCOMPARE(session.ProcessFile(data + QLatin1Char('/') + QLatin1String(name), true, 0), ProcessOutcome::Added);
    session.ListRecords[3].Checked = false;

    ReportSettings rs = CurrentReportSettings(session.ctx.options, session.ListRecords, session.GlobalStatistics);
    // The date is pinned so the golden output does not change from day to day.
    rs.date = QDate(2024, 3, 5);
    QTemporaryDir dir;
    const ReportResult res =
        GenerateReport(session.ListRecords, session.GlobalStatistics, rs, templ, dir.filePath(QStringLiteral("r.htm")));
    QCOMPARE(res.status, ReportResult::Status::Written);
    // The data folder path and MakerHomePage() are masked, so the golden files do not depend on
    // where the tests run or on the home page text.
    const QString html =
        QString(res.html).replace(data, QStringLiteral("$DATA")).replace(MakerHomePage(), QStringLiteral("$HOMEPAGE"));

    const QString goldenFile = data + QLatin1Char('/') + golden;
    // With TW_UPDATE_GOLDEN set, the current output is written as the new golden file in UTF-8 and
    // the row is skipped instead of compared.
    if (qEnvironmentVariableIsSet("TW_UPDATE_GOLDEN")) {
        QFile f(goldenFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
        QSKIP("golden file written; review it");
    }
    QFile f(goldenFile);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(goldenFile));
    QCOMPARE(html, QString::fromUtf8(f.readAll()));
}

QTEST_GUILESS_MAIN(TestReportGenerator)
#include "tst_reportgenerator.moc"
