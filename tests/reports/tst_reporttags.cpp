// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Report template tags and the filling of a template: the worked cases, the number forms, the
// "N/A" rules, values holding tags, broken markers and file names that look like markup.

#include "ReportRows.h"
#include "reports/ProgramInfo.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportTags.h"

#include <QtTest>

using namespace tw;
using namespace tw::test;

class TestReportTags : public QObject {
    Q_OBJECT

private slots:
    // The C locale makes the decimal point '.' for every row; userDecimalSeparatorAndDate switches
    // to German and sets the C locale back itself.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void fill_data();
    void fill();
    void globalTags_data();
    void globalTags();
    void userDecimalSeparatorAndDate();
    void tagSetsAreDistinct();
};

// Spelled out: the library's constants may not be built yet when these are.
static const QString S = QStringLiteral("<!--%document_lines_start%-->");
static const QString E = QStringLiteral("<!--%document_lines_end%-->");

// Each row gives a template, data rows in the "key=value|..." form, settings in the same form, and
// the exact text FillReportTemplate must return; empty settings mean the defaults.
void TestReportTags::fill_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expected");

    // Four rows with b.txt unchecked, so the checked totals are 1 + 3 + 4 = 8 words and only a, c
    // and d appear in blocks.
    const QStringList three{QStringLiteral("name=a.txt|words=1"), QStringLiteral("name=b.txt|words=2|checked=0"),
                            QStringLiteral("name=c.txt|words=3"), QStringLiteral("name=d.txt|words=4")};

    // Without a block, document tags have no row to take values from and are left verbatim, while
    // totals and globals are filled once, the currency with its default EUR.
    QTest::newRow("no markers: document tags stay, totals and globals go")
        << QStringLiteral("%document_words% %totals_words% %currency%") << three << QString()
        << QStringLiteral("%document_words% 8 EUR");
    QTest::newRow("checked files in list order where the marker stood")
        << (QStringLiteral("<t>") + S + QStringLiteral("[%document_file_name%]") + E + QStringLiteral("</t>"))
        << three << QString() << QStringLiteral("<t>[a.txt][c.txt][d.txt]</t>");
    // With no checked row the block yields nothing, yet totals still print in their number forms,
    // 0.00 for the amount and 0 for the count.
    QTest::newRow("none checked: block and markers go, totals read 0")
        << (QStringLiteral("A") + S + QStringLiteral("row") + E + QStringLiteral("%totals_amount_all% %totals_file_count%"))
        << QStringList{QStringLiteral("name=a.txt|words=5|checked=0")} << QString() << QStringLiteral("A0.00 0");
    // Every copy of the block gets totals and globals as well, so 8 and USD appear in each of the
    // three rows.
    QTest::newRow("totals and globals inside the block repeat")
        << (S + QStringLiteral("%document_words%/%totals_words%/%currency%;") + E) << three
        << QStringLiteral("currency=USD") << QStringLiteral("1/8/USD;3/8/USD;4/8/USD;");
    // Only the exact lower-case %date% with both percent signs is replaced; the three near misses
    // come through unchanged.
    QTest::newRow("tags are case-sensitive and need both percent signs")
        << QStringLiteral("%Date% %date %DATE% %date%") << QStringList() << QString()
        << QStringLiteral("%Date% %date %DATE% ") + ShortDateText(QDate(2024, 3, 5));

    // Money form (cut to 4 decimals) against "%.2f" (rounded) and the fractions of tax and discount.
    QTest::newRow("rate, tax and discount as fractions")
        << QStringLiteral("%rate% %tax% %discount%") << QStringList()
        << QStringLiteral("rate=0.1|tax=20|discount=12.5") << QStringLiteral("0.10 0.20 0.125");
    // The amount is one word times rate 12.3456789: the document form keeps four decimals and the
    // totals form rounds to two, so 12.3456 against 12.35.
    QTest::newRow("document amount is cut, totals amount is rounded")
        << (S + QStringLiteral("%document_amount% %document_rate%") + E + QStringLiteral(" %totals_amount%"))
        << QStringList{QStringLiteral("name=a.txt|words=1|rate=12.3456789")} << QStringLiteral("rating=4")
        << QStringLiteral("12.3456 12.3456 12.35");
    // Worked: 100 words at rate 1 give 100; a 10% discount is 10.00; 19% tax applies to the
    // discounted 90, giving 17.10; the total is 90 + 17.10 = 107.10, and the totals repeat these
    // figures for the single row.
    QTest::newRow("document tax, discount and total amounts")
        << (S + QStringLiteral("%document_discount_amount% %document_tax_amount% %document_amount_all%") + E
            + QStringLiteral(" %totals_discount_amount% %totals_tax_amount% %totals_amount_all%"))
        << QStringList{QStringLiteral("name=a.txt|words=100|rate=1")} << QStringLiteral("rating=4|tax=19|discount=10")
        << QStringLiteral("10.00 17.10 107.10 10.00 17.10 107.10");

    // Worked: words with numbers 7 + 3 = 10; characters with spaces 1100 + 100 = 1200; with the
    // default line size 55 and page size 1024 (see globalTags), 1200 / 55 = 21.818 shows 21.82 and
    // 1200 / 1024 = 1.172 shows 1.17.
    QTest::newRow("counts of one document")
        << (S + QStringLiteral("%document_words% %document_words_with_numbers% %document_sentences% "
                               "%document_characters% %document_characters_with_spaces% %document_spaces% "
                               "%document_hangul% %document_lines% %document_pages%")
            + E)
        << QStringList{QStringLiteral("name=a.txt|words=7|numbers=3|sentences=2|chars=1100|spaces=100|hangul=2")}
        << QString() << QStringLiteral("7 10 2 1100 1200 100 2 21.82 1.17");
    // Repetition is the share of items that are not distinct: (10 - 4) / 10 = 60.00 for words and
    // (4 - 3) / 4 = 25.00 for sentences.
    QTest::newRow("10 words, 4 distinct: 60.00")
        << (S + QStringLiteral("%document_unique_words% %document_words_repetitions% %document_unique_sentences% "
                               "%document_sentences_repetitions%")
            + E)
        << QStringList{QStringLiteral("name=a.txt|words=10|unique=4|sentences=4|uniqueSent=3")} << QString()
        << QStringLiteral("4 60.00 3 25.00");
    // Zero words and zero sentences leave nothing to divide by, so both percentages read N/A while
    // the unique count still reads 0.
    QTest::newRow("no words, no sentences: repetitions N/A")
        << (S + QStringLiteral("%document_unique_words% %document_words_repetitions% %document_sentences_repetitions%") + E)
        << QStringList{QStringLiteral("name=a.txt")} << QString() << QStringLiteral("0 N/A N/A");
    // With rep=0 in the row the unique counts read N/A as well, not only the percentages.
    QTest::newRow("repetition analysis off: unique and repetition N/A")
        << (S + QStringLiteral("%document_unique_words% %document_words_repetitions% %document_unique_sentences% "
                               "%document_sentences_repetitions%")
            + E)
        << QStringList{QStringLiteral("name=a.txt|words=10|unique=4|sentences=2|uniqueSent=2|rep=0")} << QString()
        << QStringLiteral("N/A N/A N/A N/A");
    // The record's unique=4 does not reach the totals: unique words read 0, words repetitions is
    // the panel text "60.00%" passed through as given, and sentences repetitions, with no panel
    // value, reads N/A.
    QTest::newRow("totals unique words follow the panel, not the record")
        << QStringLiteral("%totals_unique_words% %totals_unique_sentences% %totals_words_repetitions% "
                          "%totals_sentences_repetitions%")
        << QStringList{QStringLiteral("name=a.txt|words=10|unique=4")} << QStringLiteral("wordsRep=60.00%")
        << QStringLiteral("0 N/A 60.00% N/A");

    const QString msTags = QStringLiteral("%document_ms_words% %document_ms_characters% %document_ms_spaces% "
                                          "%document_ms_characters_with_spaces% %document_ms_lines% "
                                          "%document_ms_paragraphs% %document_ms_pages%");
    // Only the .docx row has word-processor counts; the .txt row shows N/A in all seven tags, and
    // the totals take only the .docx values, 9 words and 9 + 2 = 11 characters with spaces.
    QTest::newRow("word-processor counts of a .docx row")
        << (S + msTags + QStringLiteral(";") + E + QStringLiteral(" %totals_ms_words% %totals_ms_characters_with_spaces%"))
        << QStringList{QStringLiteral("name=r.docx|ms=9|msSpaces=2"), QStringLiteral("name=n.txt|ms=5")} << QString()
        << QStringLiteral("9 9 2 11 9 9 9;N/A N/A N/A N/A N/A N/A N/A; 9 11");

    // A value holding a later tag has it replaced; a value holding its own tag stops there.
    QTest::newRow("file name holding a later tag")
        << (S + QStringLiteral("%document_file_name%") + E)
        << QStringList{QStringLiteral("name=a%document_words%.txt|words=12")} << QString() << QStringLiteral("a12.txt");
    // Both occurrences are replaced once each, and neither inserted copy is scanned again for the
    // same tag.
    QTest::newRow("file name holding its own tag")
        << (S + QStringLiteral("%document_file_name%|%document_file_name%") + E)
        << QStringList{QStringLiteral("name=x%document_file_name%.txt")} << QString()
        << QStringLiteral("x%document_file_name%.txt|x%document_file_name%.txt");
    QTest::newRow("currency holding its own tag")
        << QStringLiteral("%currency%-%currency%") << QStringList() << QStringLiteral("currency=%currency%")
        << QStringLiteral("%currency%-%currency%");

    // Markup in file names is shown, never run.
    QTest::newRow("file name and path are escaped")
        << (S + QStringLiteral("<td>%document_file_name%</td><a href=\"%document_file_path%\">") + E)
        << QStringList{QStringLiteral("path=/tmp/a&b \"q\" 'x'/<img src=x onerror=alert(1)>.txt")} << QString()
        << QStringLiteral("<td>&lt;img src=x onerror=alert(1)&gt;.txt</td>"
                          "<a href=\"/tmp/a&amp;b &quot;q&quot; &#39;x&#39;/&lt;img src=x onerror=alert(1)&gt;.txt\">");

    // Broken markers: the text stays whole (no block), nothing outside is lost.
    QTest::newRow("start marker alone") << (QStringLiteral("a") + S + QStringLiteral("%document_words%b"))
                                        << three << QString() << (QStringLiteral("a") + S + QStringLiteral("%document_words%b"));
    // A lone end marker leaves the template untouched, %document_words% included, as a lone start
    // marker does.
    QTest::newRow("end marker alone") << (QStringLiteral("a%document_words%") + E + QStringLiteral("b")) << three
                                      << QString() << (QStringLiteral("a%document_words%") + E + QStringLiteral("b"));
    // An end before its start forms no pair, so no rows are repeated and both markers stay.
    QTest::newRow("end before start") << (QStringLiteral("a") + E + QStringLiteral("x") + S + QStringLiteral("b"))
                                      << three << QString()
                                      << (QStringLiteral("a") + E + QStringLiteral("x") + S + QStringLiteral("b"));
    // The stray end marker is kept verbatim; the first start after it pairs with the next end, and
    // the block repeats for the words 1, 3 and 4 of the checked rows.
    QTest::newRow("stray end before a proper pair")
        << (E + QStringLiteral("<") + S + QStringLiteral("%document_words%,") + E + QStringLiteral(">")) << three
        << QString() << (E + QStringLiteral("<1,3,4,>"));
    // An empty block repeated three times adds nothing, and both markers are still removed.
    QTest::newRow("markers back to back") << (QStringLiteral("(") + S + E + QStringLiteral(")")) << three << QString()
                                          << QStringLiteral("()");
}

void TestReportTags::fill()
{
    QFETCH(QString, templ);
    QFETCH(QStringList, rows);
    QFETCH(QString, settings);
    QFETCH(QString, expected);
    // One parsed settings value supplies the pricing for building the rows, for collecting the
    // input and for the fill, so all three agree.
    const ReportSettings rs = settingsFrom(settings);
    ReportInput input;
    QString error;
    // If collecting fails, the error text is printed and the fill is not attempted.
    QVERIFY2(CollectReportInput(rowsFrom(rows, rs.pricing), TStatistics(), rs.pricing, input, &error),
             qPrintable(error));
    QCOMPARE(FillReportTemplate(templ, input.lines, input.totals, rs), expected);
}

void TestReportTags::globalTags_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expected");
    const QString version = ProgramVersion();
    // Defaults: rating object "words & numbers", line and page objects "characters & spaces", line
    // size 55, page size 1024, and the item "word or number" of size 1.
    QTest::newRow("defaults") << QString()
                              << QStringLiteral("words & numbers|characters & spaces|characters & spaces|55|1024|"
                                                "word or number|1|Tallywise|")
            + version;
    // With rating=2 lines are the rating object, and the item follows the line unit: "characters
    // or spaces" with size 55, the line length.
    QTest::newRow("lines of 55 characters & spaces")
        << QStringLiteral("rating=2|lineLen=55|lineUnit=1")
        << QStringLiteral("lines|characters & spaces|characters & spaces|55|1024|characters or spaces|55|Tallywise|")
            + version;
    // lineUnit=2 shows as words and pageUnit=3 as sentences; a line length of 1 makes the item the
    // singular "word" of size 1.
    QTest::newRow("lines of 1") << QStringLiteral("rating=2|lineLen=1|lineUnit=2|pageUnit=3")
                                << QStringLiteral("lines|words|sentences|1|1024|word|1|Tallywise|") + version;
    // With rating=3 pages are rated; pageSize=1 with pageUnit=2 measures pages in lines, so the
    // item is one "line".
    QTest::newRow("pages of 1 line") << QStringLiteral("rating=3|pageSize=1|pageUnit=2")
                                     << QStringLiteral("pages|characters & spaces|lines|55|1|line|1|Tallywise|")
            + version;
    // With rating=6 the rating object is word-processor words, and the item is "word" of size 1.
    QTest::newRow("MS words") << QStringLiteral("rating=6")
                              << QStringLiteral("words (ms word)|characters & spaces|characters & spaces|55|1024|word|1|"
                                                "Tallywise|")
            + version;
}

void TestReportTags::globalTags()
{
    QFETCH(QString, settings);
    QFETCH(QString, expected);
    QString text = QStringLiteral("%rating_object%|%line_objects%|%page_objects%|%line_size%|%page_size%|"
                                  "%rating_object_item%|%rating_object_item_size%|%program_name%|%program_version%");
    ReplaceGlobalTags(text, settingsFrom(settings));
    QCOMPARE(text, expected);
    // The version must be four dot-separated numbers, which is the shape every expected line above
    // ends with.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion()).hasMatch());
}

void TestReportTags::userDecimalSeparatorAndDate()
{
    // The German locale gives a comma decimal separator for parsing the row and for the output.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ReportSettings rs = settingsFrom(QStringLiteral("rate=0.5|tax=20"));
    ReportInput input;
    // The row's rate "0,5" is read with the comma, so 3 words at 0.5 come to 1,50.
    QVERIFY(CollectReportInput(rowsFrom({QStringLiteral("name=a.txt|words=3|chars=1100|spaces=100|rate=0,5")}, rs.pricing),
                               TStatistics(), rs.pricing, input));
    const QString out = FillReportTemplate(S + QStringLiteral("%document_lines% %document_amount%") + E
                                               + QStringLiteral(" %totals_amount% %rate% %tax% %date%"),
                                           input.lines, input.totals, rs);
    // This is restored before QCOMPARE, because a failing QCOMPARE returns at once and would leave
    // the German default for later tests.
    QLocale::setDefault(QLocale::c());
    // Worked: (1100 + 100) / 55 = 21,82 lines, and rate 0.5 and tax 20 show as 0,50 and 0,20 with
    // the comma.
    QCOMPARE(out, QStringLiteral("21,82 1,50 1,50 0,50 0,20 05.03.24"));
}

void TestReportTags::tagSetsAreDistinct()
{
    // Adding the three lists keeps duplicates while the set drops them, so equal sizes mean no
    // name appears twice within or across the sets; tagHelp expects this same order.
    const QStringList all = GlobalTagNames() + DocumentTagNames() + TotalsTagNames();
    // The fixed sizes 14, 47 and 46 make any added or dropped tag show here.
    QCOMPARE(GlobalTagNames().size(), 14);
    QCOMPARE(DocumentTagNames().size(), 47);
    QCOMPARE(TotalsTagNames().size(), 46);
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
}

QTEST_GUILESS_MAIN(TestReportTags)
#include "tst_reporttags.moc"
