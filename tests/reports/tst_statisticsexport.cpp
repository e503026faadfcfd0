// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics export: the tags over the panel's texts, the built-in text and HTML forms, the
// user's templates in the program folder, the clipboard payload and writing the files.

#include "io/TextFile.h"
#include "reports/ReportSettings.h"
#include "common/RecordingHost.h"
#include "reports/StatisticsExport.h"
#include "settings/Options.h"
#include "batch/Host.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {

// Panel values are strings set as the panel shows them; rate, tax and discount are kept outside
// the panel in the two-decimal form that displayedNumbers checks.
StatisticsFields sampleFields()
{
    StatisticsFields f;
    TotalsDisplay& p = f.panel;
    p.FileCount = QStringLiteral("3");
    p.CharCount = QStringLiteral("172");
    p.CharsWithSpacesCount = QStringLiteral("210");
    p.WordCount = QStringLiteral("34");
    p.WordCountWithNums = QStringLiteral("40");
    p.PercentOfNums = QStringLiteral("15.00%");
    p.SentenceCount = QStringLiteral("8");
    p.LineCount = QStringLiteral("3.82");
    p.PageCount = QStringLiteral("0.21");
    p.SentencesRepetitions = QStringLiteral("12.50%");
    p.TotalAmount = QStringLiteral("4.80 USD");
    f.rate = QStringLiteral("0.10");
    f.tax = QStringLiteral("20.00");
    f.discount = QStringLiteral("0.00");
    return f;
}

} // namespace

class TestStatisticsExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void tags();
    void builtInText();
    void textTemplate();
    void htmlTemplate();
    void clipboardAndFiles();
    void displayedNumbers();
};

void TestStatisticsExport::tags()
{
    // The names are joined in list order; the expected text shows that the first eleven come from
    // the panel and the last three are discount, rate and tax, in that order.
    const QString all = StatisticsTagNames().join(QLatin1Char('|'));
    QCOMPARE(ReplaceStatisticsTags(all, sampleFields()),
             QStringLiteral("3|172|210|34|40|15.00%|8|3.82|0.21|12.50%|4.80 USD|0.00|0.10|20.00"));
    // Before anything is counted every panel-based tag reads "N/A".
    const QString panelTags = StatisticsTagNames().mid(0, 11).join(QLatin1Char(' '));
    QCOMPARE(ReplaceStatisticsTags(panelTags, StatisticsFields()), QStringList(11, QStringLiteral("N/A")).join(QLatin1Char(' ')));
    // Values are inserted as they are; case-sensitive; a value holding a tag does not loop.
    StatisticsFields f = sampleFields();
    f.panel.WordCount = QStringLiteral("<b>%words%</b>");
    QCOMPARE(ReplaceStatisticsTags(QStringLiteral("%words% %Words%"), f), QStringLiteral("<b>%words%</b> %Words%"));
}

void TestStatisticsExport::builtInText()
{
    // Lines end with CR LF and so does the text, which is why the split leaves a final empty
    // string.
    const QStringList lines = BuiltInStatisticsText(sampleFields()).split(QStringLiteral("\r\n"));
    // A rule of 35 dashes frames the panel block above and below.
    const QString rule(35, QLatin1Char('-'));
    // Labels are padded to 22 characters, so each value starts in the same column.
    QCOMPARE(lines, (QStringList{"Tallywise generated statistics", rule,
                                 "Files:                3",
                                 "Characters:           172",
                                 "Characters & spaces:  210",
                                 "Only words:           34",
                                 "Words & numbers:      40",
                                 "% of numbers:         15.00%",
                                 "Sentences:            8",
                                 "Lines:                3.82",
                                 "Pages:                0.21",
                                 "Sentence repetitions: 12.50%",
                                 rule,
                                 "Rate:                 0.10",
                                 "Tax:                  20.00",
                                 "Discount:               0.00",
                                 "Total amount:         4.80 USD",
                                 ""}));
}

void TestStatisticsExport::textTemplate()
{
    QTemporaryDir dir;
    // An empty temporary folder has no Statistics.txt, so the built-in text is returned.
    QCOMPARE(GetTotalStatsToString(sampleFields(), dir.path()), BuiltInStatisticsText(sampleFields()));
    QVERIFY(SaveWideStringToFile(QStringLiteral("%words% words, %amount%"), dir.filePath(QStringLiteral("Statistics.txt"))));
    // Once Statistics.txt is in the folder it replaces the built-in text entirely; %words% and
    // %amount% take the panel's 34 and 4.80 USD.
    QCOMPARE(GetTotalStatsToString(sampleFields(), dir.path()), QStringLiteral("34 words, 4.80 USD"));
}

void TestStatisticsExport::htmlTemplate()
{
    QTemporaryDir dir;
    StatisticsHtmlTemplate html;
    // The folder holds no Statistics.htm yet, so the built-in table is returned.
    const QString builtIn = StatisticsExportText(StatisticsFormat::Html, sampleFields(), html, dir.path());
    QVERIFY(builtIn.startsWith(QLatin1String(
        "<table border=\"1\" bordercolorlight=\"#C0C0C0\" cellspacing=\"0\" cellpadding=\"0\" "
        "bordercolordark=\"#000000\" id=\"table1\" bgcolor=\"#F2F2F2\">")));
    // Label and value cells in order; labels bold, values on white after a non-breaking space.
    const QRegularExpression row(QStringLiteral(
        "<tr>\\s*<td>(?:<b>)?(?:<u>)?<font face=\"Arial\" size=\"2\">([^<]*)</font>(?:</u>)?(?:</b>)?</td>\\s*"
        "<td bgcolor=\"#FFFFFF\"><font face=\"Arial\" size=\"2\"(?: color=\"#FF0000\"><b>|>)&nbsp;([^<]*)"));
    QStringList cells;
    // The optional groups accept plain, bold and bold-underlined labels and the red bold value
    // form; each match becomes "label=value".
    for (auto it = row.globalMatch(builtIn); it.hasNext();) {
        const auto m = it.next();
        cells << m.captured(1) + QLatin1Char('=') + m.captured(2);
    }
    // "&nbsp;=" is the spacer row between the panel block and the pricing block, with an empty
    // value.
    QCOMPARE(cells, (QStringList{"Files=3", "Characters=172", "Characters &amp; Spaces=210", "Words=34",
                                 "Words &amp; Numbers=40", "% Of Numbers=15.00%", "Sentences=8", "Lines=3.82",
                                 "Pages=0.21", "Sentence Repetitions=12.50%", "&nbsp;=", "Rate=0.10", "Tax %=20.00",
                                 "Discount=0.00", "Total amount=4.80 USD"}));
    QVERIFY(builtIn.contains(QLatin1String("<b><u><font face=\"Arial\" size=\"2\">Total amount</font></u></b>")));

    // A user's "Statistics.htm" replaces the built-in table, lines joined with CR LF, and stays
    // in use when the file goes away.
    QVERIFY(SaveWideStringToFile(QStringLiteral("%words% words\nnext"), dir.filePath(QStringLiteral("Statistics.htm"))));
    QCOMPARE(StatisticsExportText(StatisticsFormat::Html, sampleFields(), html, dir.path()),
             QStringLiteral("34 words\r\nnext"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Statistics.htm"))));
    QCOMPARE(StatisticsExportText(StatisticsFormat::Html, sampleFields(), html, dir.path()),
             QStringLiteral("34 words\r\nnext"));
}

void TestStatisticsExport::clipboardAndFiles()
{
    QTemporaryDir dir;
    StatisticsHtmlTemplate html;
    // The clipboard carries both forms: the text equals the built-in text and the HTML holds the
    // values.
    const StatisticsClipboard c = StatisticsClipboardPayload(sampleFields(), html, dir.path());
    QCOMPARE(c.text, BuiltInStatisticsText(sampleFields()));
    QVERIFY(c.html.contains(QLatin1String("&nbsp;4.80 USD")));

    twtest::RecordingHost host;
    const QString out = dir.filePath(QStringLiteral("stats.txt"));
    QString error;
    // A new target file needs no confirmation, so the host is asked nothing.
    QCOMPARE(ExportStatistics(StatisticsFormat::Text, out, sampleFields(), html, dir.path(), &host, &error),
             ExportOutcome::Written);
    QVERIFY(host.questions.isEmpty());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // FF FE is the UTF-16 little-endian byte order mark the text file must start with.
    QVERIFY(f.read(2) == QByteArray("\xFF\xFE", 2));
    f.close();

    // No to "File already exists! Replace?" leaves the file untouched; Yes replaces it.
    QVERIFY(SaveWideStringToFile(QStringLiteral("keep"), out));
    // host.yes has not been set true yet, so the overwrite question is answered No.
    QCOMPARE(ExportStatistics(StatisticsFormat::Html, out, sampleFields(), html, dir.path(), &host), ExportOutcome::Cancelled);
    QString text;
    QVERIFY(LoadWideStringFromFile(out, text));
    QCOMPARE(text, QStringLiteral("keep"));
    QCOMPARE(host.questions, QStringList{QStringLiteral("File already exists! Replace?")});
    host.yes = true;
    QCOMPARE(ExportStatistics(StatisticsFormat::Html, out, sampleFields(), html, dir.path(), &host), ExportOutcome::Written);
    QVERIFY(LoadWideStringFromFile(out, text));
    // With Yes the HTML export writes exactly the clipboard's HTML form.
    QCOMPARE(text, c.html);

    // The folder no/dir does not exist, so writing fails; with a null host nothing can be asked,
    // and the reason lands in error.
    QCOMPARE(ExportStatistics(StatisticsFormat::Text, dir.filePath(QStringLiteral("no/dir/s.txt")), sampleFields(), html,
                              dir.path(), nullptr, &error),
             ExportOutcome::Failed);
    QVERIFY(!error.isEmpty());
}

void TestStatisticsExport::displayedNumbers()
{
    // Values show at least two decimals and at most four: 0.5 becomes 0.50, 12.125 keeps three and
    // 0.12346 rounds to 0.1235.
    QCOMPARE(FormatEditValue(0.08), QStringLiteral("0.08"));
    QCOMPARE(FormatEditValue(0.5), QStringLiteral("0.50"));
    QCOMPARE(FormatEditValue(20), QStringLiteral("20.00"));
    QCOMPARE(FormatEditValue(12.125), QStringLiteral("12.125"));
    QCOMPARE(FormatEditValue(0.12346), QStringLiteral("0.1235"));
    Options o;
    o.set(QStringLiteral("EditTax"), 19);
    // Only EditTax is set: tax 19 shows as 19.00, while rate and discount fall back to 0.08 and
    // 0.00.
    const StatisticsFields f = StatisticsFields::from(TotalsDisplay(), o);
    QCOMPARE(f.rate, QStringLiteral("0.08"));
    QCOMPARE(f.tax, QStringLiteral("19.00"));
    QCOMPARE(f.discount, QStringLiteral("0.00"));
}

QTEST_GUILESS_MAIN(TestStatisticsExport)
#include "tst_statisticsexport.moc"
