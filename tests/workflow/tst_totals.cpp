// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics panel's totals and the plain-text statistics block.
#include "workflow/ListItem.h"
#include "io/TextFile.h"
#include "settings/Options.h"
#include "workflow/FileList.h"
#include "reports/StatisticsExport.h"
#include "workflow/Totals.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {
// One row to build: its path, word count, rate, whether it is checked, and the word processor's
// word count.
struct Row {
    const char* path;
    int words;
    double rate;
    bool checked;
    int msWords;
};

// The other counts are derived from words, so 100 words give 500 characters, 100 spaces and 10
// sentences; the rate is set as column text once the record is made.
QVector<TListRecord> makeRows(std::initializer_list<Row> rows, bool repetitions = true)
{
    Options o;
    // The repetitions setting reaches MakeRecord through these options, which is how
    // sumsAndRepetitions builds rows without repetition analysis.
    o.set(QStringLiteral("BoxAnalyzeSentencesRepetitions"), repetitions);
    FileList l;
    for (const Row& r : rows) {
        TWordStats s;
        s.Words = r.words;
        s.Characters = r.words * 5;
        s.Spaces = r.words;
        s.Sentences = r.words / 10;
        s.MSWords = r.msWords;
        const TListRecord rec = l.MakeRecord(QLatin1String(r.path), s, r.checked, o, -1);
        l.ListRecords.push_back(rec);
        l.ListRecords.last().setText(ColRate, FloatToStrMy(r.rate));
    }
    return l.ListRecords;
}
} // namespace

class TestTotals : public QObject {
    Q_OBJECT
private slots:
    // Uses the C locale, so numbers are formatted with a '.' decimal point as the expected strings
    // need.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void amounts_data();
    void amounts();
    void noRowsChecked();
    void sumsAndRepetitions();
    void statisticsBlock();
    void statisticsTemplate();
    void editValues_data();
    void editValues();
};

void TestTotals::amounts_data()
{
    QTest::addColumn<int>("ratingType");
    QTest::addColumn<double>("tax");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("amount");
    // Checked rows: 100 words at 0.10 plus 50 at 0.20 is 20.00, and 10% tax gives 22.00; the
    // unchecked 999-word row adds nothing.
    QTest::newRow("words, tax 10") << int(RateWords) << 10.0 << 0.0 << "22.00 EUR";
    // Half of 20.00 is 10.00, and the 10% tax brings it to 11.00.
    QTest::newRow("discount first, then tax") << int(RateWords) << 10.0 << 50.0 << "11.00 EUR";
    // Only the word processor's rows have its word count; "N/A" adds nothing.
    QTest::newRow("words (MS Word)") << int(RateMSWords) << 0.0 << 0.0 << "8.00 EUR";
}

void TestTotals::amounts()
{
    QFETCH(int, ratingType);
    QFETCH(double, tax);
    QFETCH(double, discount);
    QFETCH(QString, amount);
    const QVector<TListRecord> rows =
        makeRows({{"/a.txt", 100, 0.10, true, 7}, {"/b.docx", 50, 0.20, true, 40}, {"/c.txt", 999, 1.0, false, 0}});
    PricingOptions p;
    p.ratingType = ratingType;
    p.tax = tax;
    p.discount = discount;
    const TotalsDisplay d = RefreshOveralStats(rows, TStatistics(), p);
    QCOMPARE(d.TotalAmount, amount);
    // The unchecked row is not counted among the files.
    QCOMPARE(d.FileCount, QStringLiteral("2"));
}

void TestTotals::noRowsChecked()
{
    // An empty list shows N/A, while a list whose rows are all unchecked shows zeros, as checked
    // next.
    const TotalsDisplay none = RefreshOveralStats({}, TStatistics(), PricingOptions());
    QCOMPARE(none.FileCount, kNotAvailable);
    QCOMPARE(none.TotalAmount, kNotAvailable);

    const TotalsDisplay d = RefreshOveralStats(makeRows({{"/a.txt", 10, 0.1, false, 0}}), TStatistics(), PricingOptions());
    QCOMPARE(d.FileCount, QStringLiteral("0"));
    QCOMPARE(d.CharCount, QStringLiteral("0"));
    QCOMPARE(d.WordCount, QStringLiteral("0"));
    QCOMPARE(d.SentenceCount, QStringLiteral("0"));
    QCOMPARE(d.LineCount, QStringLiteral("0.00"));
    QCOMPARE(d.PageCount, QStringLiteral("0.00"));
    QCOMPARE(d.TotalAmount, QStringLiteral("0.00 EUR"));
    // Percentages stay N/A when no row is checked, even though the counts show zeros.
    QCOMPARE(d.PercentOfNums, kNotAvailable);
    QCOMPARE(d.SentencesRepetitions, kNotAvailable);
}

void TestTotals::sumsAndRepetitions()
{
    TStatistics global;
    FrequencyTable sentences;
    // Twelve distinct sentences and two distinct words are the denominators' counterparts in the
    // repetition figures below.
    for (int i = 0; i < 12; ++i)
        sentences.add(QStringLiteral("s%1").arg(i));
    global.AddSentences(sentences);
    FrequencyTable words;
    words.add(QStringLiteral("w"));
    words.add(QStringLiteral("v"));
    global.AddWords(words);

    // 100 and 60 words give 800 characters and 160 spaces, so 960 with spaces, and 10 + 6 = 16
    // sentences.
    QVector<TListRecord> rows = makeRows({{"/a.txt", 100, 0.1, true, 0}, {"/b.txt", 60, 0.1, true, 0}});
    // These columns are set by hand to show that their totals are summed from the column text.
    rows[0].setText(ColSpacesRed, QStringLiteral("3"));
    rows[1].setText(ColCharsNum, QStringLiteral("4"));
    const TotalsDisplay d = RefreshOveralStats(rows, global, PricingOptions());
    QCOMPARE(d.WordCount, QStringLiteral("160"));
    QCOMPARE(d.CharsWithSpacesCount, QStringLiteral("960"));
    QCOMPARE(d.SentenceCount, QStringLiteral("16"));
    QCOMPARE(d.TotalSpacesRedundant, 3);
    QCOMPARE(d.TotalSpacesInNumbers, 4);
    QCOMPARE(d.SentencesRepetitions, QStringLiteral("25.00%"));  // (16 - 12) * 100 / 16
    QCOMPARE(d.WordsRepetitions, QStringLiteral("98.75%"));      // (160 - 2) * 100 / 160
    QCOMPARE(d.LineCount, QStringLiteral("17.45"));              // 960 / 55

    // Rows counted without repetition analysis: no percentage, whatever the statistics hold.
    const TotalsDisplay off = RefreshOveralStats(makeRows({{"/a.txt", 100, 0.1, true, 0}}, false), global,
                                                 PricingOptions());
    QCOMPARE(off.SentencesRepetitions, kNotAvailable);
}

void TestTotals::statisticsBlock()
{
    // This directory holds no Statistics.txt, unlike the one in statisticsTemplate, so the fixed
    // block is expected.
    QTemporaryDir empty;
    PricingOptions p;
    p.tax = 19;
    // 100 words at 0.1 is 10.00, and 19% tax gives the 11.90 on the last line.
    const TotalsDisplay d = RefreshOveralStats(makeRows({{"/a.txt", 100, 0.1, true, 0}}), TStatistics(), p);
    const QString text = GetTotalStatsToString(d, p, empty.path());
    const QString rule = QString(35, QLatin1Char('-'));
    QVERIFY(text.startsWith(QStringLiteral("Tallywise generated statistics\r\n") + rule + QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 18);  // 17 lines, each ended by CR LF
    QCOMPARE(lines.at(2), QStringLiteral("Files:                1"));
    QCOMPARE(lines.at(11), QStringLiteral("Sentence repetitions: N/A"));
    QCOMPARE(lines.at(12), rule);
    // The rate shown is the pricing option's, not the row's 0.1; statisticsTemplate shows the same
    // 0.08.
    QCOMPARE(lines.at(13), QStringLiteral("Rate:                 0.08"));
    QCOMPARE(lines.at(14), QStringLiteral("Tax:                  19.00"));
    QCOMPARE(lines.at(15), QStringLiteral("Discount:               0.00"));
    QCOMPARE(lines.at(16), QStringLiteral("Total amount:         11.90 EUR"));
    QCOMPARE(lines.at(17), QString());
}

void TestTotals::statisticsTemplate()
{
    QTemporaryDir dir;
    // A Statistics.txt in the directory is used as a template: known placeholders are filled in
    // and %unknown% is left as it is.
    QVERIFY(SaveWideStringToFile(QStringLiteral("%file_count% files, %words% / %words_with_numbers% words, "
                                                "%characters%+%characters_with_spaces%, %amount% at %rate% "
                                                "(%tax%, %discount%) %percent_of_numbers% %unknown%"),
                                 QDir(dir.path()).filePath(QStringLiteral("Statistics.txt"))));
    // 10 words at 0.5 give 5.00 EUR, with 50 characters, 60 with spaces and the default rate 0.08.
    const TotalsDisplay d = RefreshOveralStats(makeRows({{"/a.txt", 10, 0.5, true, 0}}), TStatistics(), PricingOptions());
    QCOMPARE(GetTotalStatsToString(d, PricingOptions(), dir.path()),
             QStringLiteral("1 files, 10 / 10 words, 50+60, 5.00 EUR at 0.08 (0.00, 0.00) 0.00% %unknown%"));
}

void TestTotals::editValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Values get at least two decimals and at most four, rounded, so 0.125 keeps its three.
    QTest::newRow("two decimals at least") << 19.0 << "19.00";
    QTest::newRow("rate") << 0.08 << "0.08";
    QTest::newRow("four at most, rounded") << 0.123456 << "0.1235";
    QTest::newRow("three") << 0.125 << "0.125";
}

void TestTotals::editValues()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatEditValue(value), text);
}

QTEST_GUILESS_MAIN(TestTotals)
#include "tst_totals.moc"
