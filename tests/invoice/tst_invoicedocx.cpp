// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a Word document's main text: tags found across runs and proofing marks, values
// inserted as text, the invoice tags' values, <%files_data%> made a Word table wherever
// it stands, and the report's table read from report templates.

#include "reports/ReportRows.h"
#include "WordFixture.h"
#include "reports/DocxTagReplacer.h"
#include "reports/InvoiceFiller.h"
#include "reports/InvoiceTags.h"
#include "reports/ProgramInfo.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportResources.h"
#include "reports/ReportTable.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {

// A pugixml writer that appends everything it is given to bytes.
struct XmlText : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

QByteArray save(const pugi::xml_document& doc)
{
    XmlText out;
    // format_raw adds no indentation or newlines. Extra whitespace text between runs would
    // otherwise show in the outline and in the text comparisons.
    doc.save(out, "", pugi::format_raw);
    return out.bytes;
}

QString nodeXml(const pugi::xml_node& n)
{
    XmlText out;
    n.print(out, "", pugi::format_raw);
    return QString::fromUtf8(out.bytes);
}

// Two checked files, one with a hostile name, priced at 0.1 per word.
ReportInput twoFiles(const ReportSettings& rs)
{
    // The two rows total 10 + 3 = 13 words, 50 + 12 = 62 characters and 9 + 2 = 11 spaces. At 0.1
    // per word they come to 1.0 + 0.3 = 1.3, the totals that invoiceTagValues_data expects.
    const QVector<TListRecord> rows = rowsFrom(
        {QStringLiteral("name=<%total_amount%> & <b>.txt|words=10|chars=50|spaces=9|sentences=2|unique=6|rate=0.1"),
         QStringLiteral("name=beta.txt|words=3|chars=12|spaces=2|sentences=1|unique=3|rate=0.1")},
        rs.pricing);
    ReportInput input;
    // An empty TStatistics is passed. The rows and the pricing fill input.lines and input.totals.
    CollectReportInput(rows, TStatistics(), rs.pricing, input);
    return input;
}

// Encodes a row as a short string. A cell that continues a vertical merge is "^", a span above 1
// adds "{n}", a merge start adds "v", and line breaks become "/". The prefix is H for header, L
// for line and T for any other kind. For example, a header with a two-column cell and a merge
// start reads "H:Both{2}|Sidev".
QString rowString(const ReportTableRow& row)
{
    QStringList cells;
    for (const ReportTableCell& c : row.cells) {
        if (c.merge == ReportTableCell::Merge::Continue) {
            cells << QStringLiteral("^");
            continue;
        }
        QString s = c.plainText().replace(QLatin1Char('\n'), QLatin1String("/"));
        if (c.span > 1)
            s += QStringLiteral("{%1}").arg(c.span);
        if (c.merge == ReportTableCell::Merge::Start)
            s += QStringLiteral("v");
        cells << s;
    }
    const char kind = row.kind == ReportTableRow::Kind::Header ? 'H' : row.kind == ReportTableRow::Kind::Line ? 'L' : 'T';
    return QLatin1Char(kind) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
}

} // namespace

class TestInvoiceDocx : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs before the data functions, so the date row's expected value and numbers
    // such as "20.00" use the C locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void textTags_data();
    void textTags();
    void valueComputedOnlyWhenTagOccurs();
    void invoiceTagValues_data();
    void invoiceTagValues();
    void tagNamesAndHelpPage();
    void filesDataPlacement_data();
    void filesDataPlacement();
    void filesDataInTableCell();
    void filesDataTableContent();
    void reportTables_data();
    void reportTables();
    void damagedMainPart();
};

void TestInvoiceDocx::textTags_data()
{
    QTest::addColumn<QString>("runs");   // content of one paragraph
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");       // the paragraph's text afterwards
    QTest::addColumn<QString>("valueRun");   // in the rPr of the run that holds the value
    QTest::addColumn<int>("runs_after");     // runs left in the paragraph (-1: not checked)

    QTest::newRow("whole run") << "<w:r><w:t>Date: &lt;%date%&gt;.</w:t></w:r>"
                               << "<%date%>" << "5 Mar 2024" << 1 << "Date: 5 Mar 2024." << "" << 1;
    // The tag starts in a bold run and ends in an italic and a plain run. The value takes the bold
    // properties of the run where the tag starts. The emptied runs are removed, which leaves two
    // runs: the value run and the underlined " due".
    QTest::newRow("split by proofing, bookmark and revision ids")
        << "<w:r w:rsidR=\"00A1\"><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Sum &lt;%tot</w:t></w:r>"
           "<w:proofErr w:type=\"spellStart\"/><w:r w:rsidR=\"00B2\"><w:rPr><w:i/></w:rPr><w:t>als_amou</w:t></w:r>"
           "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:r w:rsidRPr=\"00C3\"><w:t>nt%</w:t></w:r>"
           "<w:bookmarkEnd w:id=\"0\"/><w:proofErr w:type=\"spellEnd\"/>"
           "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\">&gt; due</w:t></w:r>"
        << "<%totals_amount%>" << "12.50" << 1 << "Sum 12.50 due" << "<w:b/>" << 2;
    // Three occurrences give a count of 3, including one split across two runs. The paragraph ends
    // with a single run.
    QTest::newRow("three times, once split")
        << "<w:r><w:t>&lt;%rate%&gt;/&lt;%rate%&gt;/&lt;%ra</w:t></w:r><w:r><w:t>te%&gt;</w:t></w:r>"
        << "<%rate%>" << "0.10" << 3 << "0.10/0.10/0.10" << "" << 1;
    QTest::newRow("in a hyperlink") << "<w:hyperlink r:id=\"rId5\"><w:r><w:rPr><w:color w:val=\"0000FF\"/></w:rPr>"
                                       "<w:t>&lt;%currency%&gt;</w:t></w:r></w:hyperlink>"
                                    << "<%currency%>" << "EUR" << 1 << "EUR" << "0000FF" << 1;
    // The value goes in as literal text: its markup isn't parsed, and the <%date%> inside it is
    // not replaced.
    QTest::newRow("value with markup and a tag in it")
        << "<w:r><w:t>[&lt;%currency%&gt;]</w:t></w:r>"
        << "<%currency%>" << "<%date%> & <b>\"x\"</b>" << 1 << "[<%date%> & <b>\"x\"</b>]" << "" << 1;
    // The empty value empties the two runs that held the tag, and both are removed, which leaves
    // "a" and "b".
    QTest::newRow("empty value removes the emptied run")
        << "<w:r><w:t>a</w:t></w:r><w:r><w:t>&lt;%tax</w:t></w:r><w:r><w:t>%&gt;</w:t></w:r><w:r><w:t>b</w:t></w:r>"
        << "<%tax%>" << "" << 1 << "ab" << "" << 2;
    // A w:tab between the halves of the tag breaks the match, so nothing is replaced.
    QTest::newRow("a tab between is not a tag") << "<w:r><w:t>&lt;%da</w:t><w:tab/><w:t>te%&gt;</w:t></w:r>"
                                                << "<%date%>" << "x" << 0 << "<%date%>" << "" << 1;
    // Matching is case-sensitive, and "<%date%" without its closing '>' doesn't match.
    QTest::newRow("other letter case") << "<w:r><w:t>&lt;%Date%&gt; &lt;%date%</w:t></w:r>"
                                       << "<%date%>" << "x" << 0 << "<%Date%> <%date%" << "" << 1;
    // Text inside w:del is not searched. -1 leaves the run count unchecked, because the deleted
    // run still exists.
    QTest::newRow("deleted text is not searched")
        << "<w:del w:id=\"1\" w:author=\"a\"><w:r><w:delText>&lt;%date%&gt;</w:delText></w:r></w:del><w:r><w:t>x</w:t></w:r>"
        << "<%date%>" << "y" << 0 << "x" << "" << -1;
    // Tags in text boxes are not replaced. wordText still reads the text box, so the text keeps
    // "<%date%>".
    QTest::newRow("text boxes keep their tags")
        << "<w:r><w:t>a</w:t></w:r><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r>"
           "<w:t>&lt;%date%&gt;</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>"
        << "<%date%>" << "y" << 0 << "a<%date%>" << "" << -1;
}

void TestInvoiceDocx::textTags()
{
    QFETCH(QString, runs);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QString, valueRun);
    QFETCH(int, runs_after);

    pugi::xml_document doc;
    QVERIFY(doc.load_string(wordDocument(QStringLiteral("<w:p>") + runs + QStringLiteral("</w:p>")).constData(),
                            pugi::parse_default | pugi::parse_ws_pcdata));
    DocxTagReplacer replacer(doc.document_element());
    // The value is supplied by a function, and the return value is the number of occurrences
    // replaced.
    QCOMPARE(replacer.replaceText(tag, [&] { return value; }), count);

    // The document still parses after saving, and reads as expected.
    pugi::xml_document again;
    // The saved document is parsed again, so the checks below see the written result and not the
    // tree in memory.
    QVERIFY(again.load_string(save(doc).constData(), pugi::parse_default | pugi::parse_ws_pcdata));
    const pugi::xml_node p = again.child("w:document").child("w:body").child("w:p");
    QCOMPARE(wordText(p), text);
    if (runs_after >= 0)
        QCOMPARE(int(p.select_nodes(".//w:r").size()), runs_after);
    if (!valueRun.isEmpty()) {
        pugi::xml_node holder;
        // Takes the last w:t that contains the value. Rows with an empty value set no valueRun, so
        // this loop never runs for them.
        for (const pugi::xpath_node& t : p.select_nodes(".//w:t"))
            if (QString::fromUtf8(t.node().text().get()).contains(value))
                holder = t.node().parent();
        QVERIFY(holder);
        QVERIFY2(nodeXml(holder.child("w:rPr")).contains(valueRun), qPrintable(nodeXml(holder)));
    }
}

void TestInvoiceDocx::valueComputedOnlyWhenTagOccurs()
{
    pugi::xml_document doc;
    QVERIFY(doc.load_string(wordDocument(QStringLiteral("<w:p><w:r><w:t>&lt;%a%&gt;</w:t></w:r></w:p>"
                                                        "<w:p><w:r><w:t>&lt;%a%&gt;&lt;%a%&gt;</w:t></w:r></w:p>"))
                                .constData()));
    DocxTagReplacer replacer(doc.document_element());
    int calls = 0;
    // A value holding its own tag is not searched again: no loop, no double replacement.
    QCOMPARE(replacer.replaceText(QStringLiteral("<%a%>"), [&] { return ++calls, QStringLiteral("<%a%>!"); }), 3);
    QCOMPARE(calls, 1);
    // With no occurrence, the value function is never called and calls stays at 1.
    QCOMPARE(replacer.replaceText(QStringLiteral("<%b%>"), [&] { return ++calls, QString(); }), 0);
    QCOMPARE(calls, 1);
    QCOMPARE(bodyOutline(save(doc)), (QStringList{"p:<%a%>!", "p:<%a%>!<%a%>!"}));
}

void TestInvoiceDocx::invoiceTagValues_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");

    // The settings tags show the fields as displayed, unlike the report's fractions.
    QTest::newRow("tax as displayed") << "tax=20" << "<%tax%>" << "20.00";
    QTest::newRow("discount as displayed") << "discount=12.5" << "<%discount%>" << "12.50";
    QTest::newRow("rate as displayed") << "rate=0.1" << "<%rate%>" << "0.10";
    // An empty currency gives a single space, not an empty string.
    QTest::newRow("empty currency is a space") << "currency=" << "<%currency%>" << " ";
    QTest::newRow("currency") << "currency=GBP" << "<%currency%>" << "GBP";
    QTest::newRow("date") << "" << "<%date%>" << QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat);
    QTest::newRow("line size") << "lineLen=60" << "<%line_size%>" << "60";
    QTest::newRow("program name") << "" << "<%program_name%>" << ProgramName();
    QTest::newRow("program version") << "" << "<%program_version%>" << ProgramVersion();
    QTest::newRow("unit") << "rating=4" << "<%rating_object_item%>" << "word";
    QTest::newRow("unit size of lines") << "rating=2|lineLen=55" << "<%rating_object_item_size%>" << "55";
    // Totals: 13 words, 62 characters, 73 with spaces, amount 1.3 (0.1 per word).
    QTest::newRow("totals words") << "rating=4" << "<%totals_words%>" << "13";
    // 9 + 2 spaces across the two files.
    QTest::newRow("totals spaces") << "" << "<%totals_spaces%>" << "11";
    // 62 characters plus 11 spaces gives 73.
    QTest::newRow("totals characters with spaces") << "" << "<%totals_characters_with_spaces%>" << "73";
    QTest::newRow("unique words N/A without repetitions") << "wordsRep=N/A" << "<%totals_unique_words%>" << "N/A";
    QTest::newRow("unique words with repetitions") << "wordsRep=10.00%" << "<%totals_unique_words%>" << "0";
    QTest::newRow("repetitions as the panel shows them") << "sentencesRep=25.00%" << "<%totals_sentences_repetitions%>"
                                                         << "25.00%";
    // The amount of 1.3 plus 20 % tax is 1.3 × 1.2 = 1.56, and the tax alone is 1.3 × 0.2 = 0.26.
    QTest::newRow("amount with two decimals") << "rating=4|tax=20" << "<%totals_amount_all%>" << "1.56";
    QTest::newRow("tax amount") << "rating=4|tax=20" << "<%totals_tax_amount%>" << "0.26";
    QTest::newRow("file count") << "" << "<%totals_file_count%>" << "2";
}

void TestInvoiceDocx::invoiceTagValues()
{
    QFETCH(QString, settings);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    const ReportSettings rs = settingsFrom(settings);
    // The settings string is a '|'-separated list of key=value pairs. Only the totals of the two
    // files reach the tag value.
    QCOMPARE(InvoiceTagValue(tag, rs, twoFiles(rs).totals), expected);
}

void TestInvoiceDocx::tagNamesAndHelpPage()
{
    const QStringList names = InvoiceTagNames();
    // 58 tags, with the date tag first and the files-data tag last.
    QCOMPARE(names.size(), 58);
    QCOMPARE(names.first(), QStringLiteral("<%date%>"));
    QCOMPARE(names.last(), kFilesDataTag);
    // The help page lists exactly these tags.
    const QString page = QString::fromUtf8(TagHelpPage(TagHelpKind::Invoice));
    QStringList listed;
    // The help page lists each tag bold and HTML-escaped, as in "<b>&lt;%date%&gt;</b>". The loop
    // rebuilds "<%date%>" from the captured name.
    const QRegularExpression bold(QStringLiteral("<b>&lt;(%[a-z0-9_]+%)&gt;</b>"));
    for (auto it = bold.globalMatch(page); it.hasNext();)
        listed << QStringLiteral("<") + it.next().captured(1) + QStringLiteral(">");
    QStringList sortedNames = names;
    // Both lists are sorted, so order doesn't matter, but a tag that is missing, extra or listed
    // twice does.
    sortedNames.sort();
    listed.sort();
    QCOMPARE(listed, sortedNames);
}

void TestInvoiceDocx::filesDataPlacement_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("outline");
    const QString tag = QStringLiteral("<w:r><w:t>&lt;%files_data%&gt;</w:t></w:r>");
    const QString table = QStringLiteral("tbl:4x7");  // header, two files, totals; the default template's columns

    QTest::newRow("alone in its paragraph") << "<w:p>" + tag + "</w:p><w:p><w:r><w:t>End</w:t></w:r></w:p><w:sectPr/>"
                                            << QStringList{table, "p:End"};
    // A table is followed by a paragraph where it would end the body.
    QTest::newRow("alone and last") << "<w:p>" + tag + "</w:p><w:sectPr/>" << QStringList{table, "p:"};
    // The tag begins in an italic run and ends after a proofing mark. Its paragraph is split into
    // the text before the table and the text after it.
    QTest::newRow("inside text, split across runs")
        << "<w:p><w:r><w:t xml:space=\"preserve\">Before </w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>&lt;%files_</w:t>"
           "</w:r><w:proofErr w:type=\"gramStart\"/><w:r><w:t xml:space=\"preserve\">data%&gt; after</w:t></w:r></w:p>"
           "<w:sectPr/>"
        << QStringList{"p:Before ", table, "p: after"};
    QTest::newRow("twice in one paragraph")
        << "<w:p><w:r><w:t xml:space=\"preserve\">A &lt;%files_data%&gt; B &lt;%files_data%&gt; C</w:t></w:r></w:p>"
        << QStringList{"p:A ", table, "p: B ", table, "p: C"};
    // Two tables keep a paragraph between them, or they would become one.
    QTest::newRow("twice, each alone") << "<w:p>" + tag + "</w:p><w:p>" + tag + "</w:p><w:p><w:r><w:t>x</w:t></w:r></w:p>"
                                       << QStringList{table, "p:", table, "p:x"};
    // The paragraph that ends a section keeps the section's end after the table.
    QTest::newRow("in the paragraph that ends a section")
        << "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr>" + tag
               + "</w:p><w:p><w:r><w:t>Next section</w:t></w:r></w:p>"
        << QStringList{table, "p:", "p:Next section"};
}

void TestInvoiceDocx::filesDataPlacement()
{
    QFETCH(QString, body);
    QFETCH(QStringList, outline);
    // Empty settings, so the table takes the default template's columns.
    const ReportSettings rs = settingsFrom(QString());
    const ReportInput input = twoFiles(rs);
    QByteArray xml = wordDocument(body);
    // w:sectPr elements are counted before the fill, so none may be lost or duplicated.
    const int sections = xml.count("<w:sectPr");
    QString error;
    QVERIFY2(FillInvoiceDocument(xml, rs, input.totals, MakeReportTable(QString(), input.lines, input.totals, rs), 20,
                                 &error),
             qPrintable(error));
    QCOMPARE(bodyOutline(xml), outline);
    // No text of the tag remains anywhere in the document, not even in part.
    QVERIFY(!xml.contains("files_data"));
    QCOMPARE(xml.count("<w:sectPr"), sections);
    // When the body holds a section break inside a paragraph's properties, the table must come
    // directly before that paragraph.
    if (body.contains(QLatin1String("<w:pPr><w:sectPr"))) {
        pugi::xml_document doc;
        QVERIFY(doc.load_string(xml.constData()));
        QCOMPARE(QString::fromUtf8(doc.select_node("//w:p[w:pPr/w:sectPr]").node().previous_sibling().name()),
                 QStringLiteral("w:tbl"));
    }
}

void TestInvoiceDocx::filesDataInTableCell()
{
    const ReportSettings rs = settingsFrom(QString());
    const ReportInput input = twoFiles(rs);
    // A one-column table whose only cell, 5000 twips wide, holds the tag.
    QByteArray xml = wordDocument(QStringLiteral(
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"5000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"5000\" w:type=\"dxa\"/>"
        "</w:tcPr><w:p><w:r><w:t>&lt;%files_data%&gt;</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:sectPr/>"));
    QVERIFY(FillInvoiceDocument(xml, rs, input.totals, MakeReportTable(QString(), input.lines, input.totals, rs)));
    pugi::xml_document doc;
    QVERIFY(doc.load_string(xml.constData()));
    const pugi::xml_node cell = doc.select_node("//w:body/w:tbl/w:tr/w:tc").node();
    QStringList kids;
    for (pugi::xml_node k : cell.children())
        kids << QString::fromUtf8(k.name());
    // A cell ends with a paragraph; the nested table fills the cell, its columns made for
    // the cell's width less its margins.
    QCOMPARE(kids, (QStringList{"w:tcPr", "w:tbl", "w:p"}));
    const pugi::xml_node tblW = cell.child("w:tbl").child("w:tblPr").child("w:tblW");
    // In OOXML, a pct width counts fiftieths of a percent, so 5000 means the nested table takes
    // the full width of the cell.
    QCOMPARE(QString::fromUtf8(tblW.attribute("w:type").value()), QStringLiteral("pct"));
    QCOMPARE(tblW.attribute("w:w").as_int(), 5000);
    int grid = 0;
    for (pugi::xml_node g : cell.child("w:tbl").child("w:tblGrid").children("w:gridCol"))
        grid += g.attribute("w:w").as_int();
    QCOMPARE(grid, 5000 - 216);
}

void TestInvoiceDocx::filesDataTableContent()
{
    // Currency EUR and pricing per word, so the totals row shows "EUR 1.30".
    const ReportSettings rs = settingsFrom(QStringLiteral("currency=EUR|rating=4"));
    const ReportInput input = twoFiles(rs);
    // Letter paper with 1 inch margins: 12240 - 2 * 1440 twips of text width.
    QByteArray xml = wordDocument(QStringLiteral(
        "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\"/><w:color w:val=\"336699\"/>"
        "<w:sz w:val=\"18\"/></w:rPr><w:t>&lt;%files_data%&gt;</w:t></w:r></w:p>"
        "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:left=\"1440\" w:right=\"1440\" w:top=\"1440\" "
        "w:bottom=\"1440\"/></w:sectPr>"));
    QVERIFY(FillInvoiceDocument(xml, rs, input.totals, MakeReportTable(QString(), input.lines, input.totals, rs)));
    pugi::xml_document doc;
    QVERIFY(doc.load_string(xml.constData(), pugi::parse_default | pugi::parse_ws_pcdata));
    const pugi::xml_node tbl = doc.select_node("//w:tbl").node();

    QStringList rows;
    for (pugi::xml_node tr : tbl.children("w:tr")) {
        QStringList cells;
        for (pugi::xml_node tc : tr.children("w:tc"))
            cells << wordText(tc);
        rows << cells.join(QLatin1Char('|'));
    }
    // The hostile name is kept as literal text. The totals row has an empty Rate cell and puts the
    // currency before the amount.
    QCOMPARE(rows, (QStringList{"Document|Characters|Words|Lines|Pages|Rate|Total amount",
                                "<%total_amount%> & <b>.txt|50|10|1.07|0.06|0.10|1.00",
                                "beta.txt|12|3|0.25|0.01|0.10|0.30",
                                "Total: 2 file(s)|62|13|1.33|0.07||EUR 1.30"}));

    // The header repeats on each page and is shaded, the totals row shaded lighter.
    const pugi::xml_node header = tbl.child("w:tr");
    QVERIFY(header.child("w:trPr").child("w:tblHeader"));
    QCOMPARE(QString::fromUtf8(header.child("w:tc").child("w:tcPr").child("w:shd").attribute("w:fill").value()),
             QStringLiteral("D9D9D9"));
    // Only the totals row and the header are shaded. The check on the next line shows the first
    // file row is not.
    QVERIFY(tbl.last_child().child("w:tc").child("w:tcPr").child("w:shd"));
    QVERIFY(!tbl.child("w:tr").next_sibling("w:tr").child("w:tc").child("w:tcPr").child("w:shd"));
    // Numbers right-aligned as in the report, names left.
    const pugi::xml_node line = header.next_sibling("w:tr");
    QCOMPARE(QString::fromUtf8(line.child("w:tc").child("w:p").child("w:pPr").child("w:jc").attribute("w:val").value()),
             QStringLiteral("left"));
    QCOMPARE(QString::fromUtf8(
                 line.child("w:tc").next_sibling("w:tc").child("w:p").child("w:pPr").child("w:jc").attribute("w:val").value()),
             QStringLiteral("right"));
    // Every run takes the tag's formatting; the header and the report's <b> are bold, in
    // schema order (fonts before bold).
    for (const pugi::xpath_node& r : tbl.select_nodes(".//w:r")) {
        const QString props = nodeXml(r.node().child("w:rPr"));
        QVERIFY2(props.contains(QLatin1String("Liberation Serif")) && props.contains(QLatin1String("336699"))
                     && props.contains(QLatin1String("<w:sz w:val=\"18\"/>")),
                 qPrintable(props));
    }
    // The last cell of the totals row holds the amount, made bold by the report's <b>. The regex
    // checks the order rFonts, then b, then color.
    const QString amount = nodeXml(tbl.last_child().last_child().child("w:p").child("w:r").child("w:rPr"));
    QVERIFY2(QRegularExpression(QStringLiteral("rFonts.*<w:b/>.*color")).match(amount).hasMatch(), qPrintable(amount));
    // The columns fill the text width exactly, in the report's proportions where words fit.
    int sum = 0;
    QVector<int> grid;
    for (pugi::xml_node g : tbl.child("w:tblGrid").children("w:gridCol")) {
        grid << g.attribute("w:w").as_int();
        sum += grid.last();
    }
    // The grid adds up to 9360 twips, the page width less both margins.
    QCOMPARE(sum, 12240 - 2 * 1440);
    QCOMPARE(tbl.child("w:tblPr").child("w:tblW").attribute("w:w").as_int(), sum);
    // The name column gets more than twice the width of the words column.
    QVERIFY(grid[0] > 2 * grid[2]);
}

void TestInvoiceDocx::reportTables_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("rows");

    // A document lines block marked by HTML comments, holding one row with the file name and the
    // word count.
    const QString lines = QStringLiteral("<!--%document_lines_start%--><tr><td>%document_file_name%</td>"
                                         "<td align=right>%document_words%</td></tr><!--%document_lines_end%-->");
    QTest::newRow("own table with header and totals")
        << "<table><tr><td>Name</td><td>Words</td></tr>" + lines + "<tr><td>All</td><td><b>%totals_words%</b></td></tr></table>"
        << QStringList{"H:Name|Words", "L:<%total_amount%> & <b>.txt|10", "L:beta.txt|3", "T:All|13"};
    // The template has no table, so the default template's table is used, as in
    // filesDataTableContent.
    QTest::newRow("no table: the default template's")
        << "<p>%totals_words% words</p>"
        << QStringList{"H:Document|Characters|Words|Lines|Pages|Rate|Total amount",
                       "L:<%total_amount%> & <b>.txt|50|10|1.07|0.06|0.10|1.00", "L:beta.txt|12|3|0.25|0.01|0.10|0.30",
                       "T:Total: 2 file(s)|62|13|1.33|0.07||EUR 1.30"};
    // Of several tables, the one that holds the document lines block is used: "Logo" doesn't
    // appear.
    QTest::newRow("the table of the document lines, not the first one")
        << "<table><tr><td>Logo</td></tr></table><table><tr><th>Name</th><th>Words</th></tr>" + lines + "</table>"
        << QStringList{"H:Name|Words", "L:<%total_amount%> & <b>.txt|10", "L:beta.txt|3"};
    // colspan=2 gives "{2}", and rowspan=3 starts a vertical merge ("v") that later rows continue
    // ("^"). Runs of white space collapse to one space, while <br> and paragraph ends become line
    // breaks, shown as "/". &nbsp; stays as U+00A0.
    QTest::newRow("spans, header cells, white space and breaks")
        << "<table><tr><th colspan=2>Both</th><th rowspan=3>Side</th></tr>"
           "<tr><td>  a\n\t b<br>c </td><td><p>one</p><p>two</p></td></tr><tr><td colspan=2>&nbsp;x&amp;y</td></tr></table>"
        << QStringList{"H:Both{2}|Sidev", "L:a b/c|one/two|^", "L:\u00a0x&y{2}|^"};
    // The short row gets one empty cell spanning the two missing columns.
    QTest::newRow("short rows are filled up") << "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr></table>"
                                              << QStringList{"L:a|b|c", "L:d|{2}"};
}

void TestInvoiceDocx::reportTables()
{
    QFETCH(QString, templateText);
    QFETCH(QStringList, rows);
    const ReportSettings rs = settingsFrom(QStringLiteral("rating=4"));
    const ReportInput input = twoFiles(rs);
    const ReportTable table = MakeReportTable(templateText, input.lines, input.totals, rs);
    QStringList got;
    for (const ReportTableRow& row : table.rows)
        got << rowString(row);
    QCOMPARE(got, rows);
    // Every row, with its spans included, reaches the table's column count, so the rows are
    // rectangular.
    for (const ReportTableRow& row : table.rows) {
        const ReportTableCell& last = row.cells.last();
        QCOMPARE(last.column + last.span, table.columnCount());
    }
}

void TestInvoiceDocx::damagedMainPart()
{
    const ReportSettings rs = settingsFrom(QString());
    // The first input is unclosed XML. The second is well formed but has no w:document.
    for (const QByteArray& bad : {QByteArray("<w:document><w:body><w:p>"), QByteArray("<x:other xmlns:x=\"urn:x\"/>")}) {
        QByteArray xml = bad;
        QString error;
        // Both must fail with a non-empty error message.
        QVERIFY(!FillInvoiceDocument(xml, rs, TTotals(), ReportTable(), 20, &error));
        QVERIFY(!error.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestInvoiceDocx)
#include "tst_invoicedocx.moc"
