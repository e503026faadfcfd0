// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// OpenDocument spreadsheets and presentations read natively (packages and flat files) under the
// Excel and PowerPoint options, and the parts of text documents read under Word's options:
// headers, footers, comments, drawings.

#include "common/RecordingHost.h"
#include "common/ZipParts.h"
#include "odf/OdfFixture.h"

#include "batch/BatchContext.h"
#include "extraction/FileText.h"
#include "extraction/OfficeExtractors.h"
#include "extraction/office/odf/OdfSheetsAndSlides.h"
#include "extraction/office/odf/OdfTextDocument.h"
#include "extraction/office/odf/OpenOfficeContent.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tw;
using twtest::asPieces;
using twtest::RecordingHost;
using twtest::writeFile;

namespace {

// Builds OpenDocument spreadsheets and presentations, each both as a zipped package and as a flat
// single XML file. It runs them through the OpenOffice extractor chosen by extension and compares
// the output pieces against expected lists under different Excel and PowerPoint options. The
// bodies share one chart's markup, which is linked as a separate package part or embedded inline
// for flat files. Each extraction gets a fresh RecordingHost and BatchContext from extract(), kept
// as members so a test can inspect errors, details and the failure flag afterward. Other tests
// cover dispatch by extension, a repeated-cell bomb, and a text document's headers, footers,
// comments and drawings rendered by GetOOContent.
const QByteArray kChartNs = "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\"";

// A chart with a title, a subtitle and one axis title.
QByteArray chartBody()
{
    // Expected to yield three pieces, "Sales", "by year" and "Year". The y axis has no title and
    // adds nothing.
    return "<office:body><office:chart><chart:chart><chart:title><text:p>Sales</text:p></chart:title>"
           "<chart:subtitle><text:p>by year</text:p></chart:subtitle><chart:plot-area><chart:axis "
           "chart:dimension=\"x\">"
           "<chart:title><text:p>Year</text:p></chart:title></chart:axis><chart:axis chart:dimension=\"y\"/>"
           "</chart:plot-area></chart:chart></office:chart></office:body>";
}

// A standalone content document holding only the chart. writePackage stores it as "Object
// 1/content.xml", the part that kPackageChart links to.
QByteArray chartPart()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + QByteArray(twtest::odfNamespaces())
        + " " + kChartNs + ">" + chartBody() + "</office:document-content>";
}

// Sheet one: a leading empty row, a hidden column, a hidden row, a comment, repeated cells,
// a multi-paragraph cell, a shape, a text box, a chart and a million empty rows at the end.
// Sheet two is hidden.
QByteArray spreadsheetBody(const QByteArray& chartObject)
{
    // Rows come out joined by CRLF and cells by tabs, and a multi-paragraph cell is quoted with LF
    // between its paragraphs. The two leading empty rows and the 1048570 trailing rows of 1024
    // empty cells add nothing. The columns are 2 repeated, then one collapsed, then one more, so
    // "secret" in the third column is hidden. The comment's author "me" and the image in the chart
    // frame never appear.
    return "<office:spreadsheet><table:table table:name=\"Prices\" table:style-name=\"ta1\"><table:shapes>"
           "<draw:custom-shape><text:p>Shape text</text:p><draw:enhanced-geometry "
           "draw:type=\"rectangle\"/></draw:custom-shape>"
           "<draw:frame><draw:text-box><text:p>Box text</text:p></draw:text-box></draw:frame>"
           "<draw:frame>"
        + chartObject
        + "<draw:image/></draw:frame></table:shapes>"
          "<table:table-column table:number-columns-repeated=\"2\"/><table:table-column table:visibility=\"collapse\"/>"
          "<table:table-column/>"
          "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
          "table:number-columns-repeated=\"4\"/></table:table-row>"
          "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Apple</text:p><office:annotation>"
          "<dc:creator>me</dc:creator><text:p>Check price</text:p></office:annotation></table:table-cell>"
          "<table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3</text:p></table:table-cell>"
          "<table:table-cell><text:p>secret</text:p></table:table-cell>"
          "<table:table-cell><text:p>two</text:p><text:p>lines</text:p></table:table-cell></table:table-row>"
          "<table:table-row table:visibility=\"collapse\"><table:table-cell><text:p>hidden "
          "row</text:p></table:table-cell></table:table-row>"
          "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
          "table:number-columns-repeated=\"2\"><text:p>x</text:p>"
          "</table:table-cell></table:table-row>"
          "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
          "table:number-columns-repeated=\"1024\"/>"
          "</table:table-row></table:table>"
          "<table:table table:name=\"Hidden\" table:style-name=\"ta2\"><table:table-row><table:table-cell><text:p>In "
          "hidden sheet"
          "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>";
}

// ta1 is displayed and ta2 is not, which makes the sheet "Hidden" a hidden sheet. Its text appears
// only while hidden cells are included.
QByteArray spreadsheetStyles()
{
    return "<office:automatic-styles><style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties "
           "table:display=\"true\"/></style:style><style:style style:name=\"ta2\" style:family=\"table\">"
           "<style:table-properties table:display=\"false\"/></style:style></office:automatic-styles>";
}

// Slide one: a comment, a title placeholder, a text box, a shape, Fontwork, a group, a table,
// a chart and a notes page with its notes and a text box of its own. Slide two: a title.
QByteArray presentationBody(const QByteArray& chartObject)
{
    // The annotation "Looks good" is expected first, even though it follows the shapes in the
    // markup. After it come the shapes in document order, including the table cells and the chart,
    // then the notes page's two frames, then slide two. The svg:title "not text", the line and the
    // page thumbnail yield nothing.
    return "<office:presentation><draw:page draw:name=\"p1\">"
           "<draw:frame presentation:class=\"title\"><draw:text-box><text:p>Title "
           "one</text:p></draw:text-box></draw:frame>"
           "<draw:frame><draw:text-box><text:p>Free box</text:p></draw:text-box><svg:title>not "
           "text</svg:title></draw:frame>"
           "<draw:custom-shape><text:p>Arrow</text:p><draw:enhanced-geometry "
           "draw:type=\"right-arrow\"/></draw:custom-shape>"
           "<draw:custom-shape><text:p>Fontwork</text:p><draw:enhanced-geometry "
           "draw:text-path=\"true\"/></draw:custom-shape>"
           "<draw:line/><draw:g><draw:rect><text:p>In group</text:p></draw:rect></draw:g>"
           "<draw:frame><table:table><table:table-row><table:table-cell><text:p>c1</text:p></table:table-cell>"
           "<table:table-cell><text:p>c2</text:p></table:table-cell></table:table-row></table:table></draw:frame>"
           "<draw:frame>"
        + chartObject
        + "</draw:frame>"
          "<office:annotation><dc:creator>me</dc:creator><text:p>Looks good</text:p></office:annotation>"
          "<presentation:notes><draw:page-thumbnail/><draw:frame presentation:class=\"notes\"><draw:text-box>"
          "<text:p>Speaker note</text:p></draw:text-box></draw:frame><draw:frame><draw:text-box><text:p>Extra note "
          "box</text:p>"
          "</draw:text-box></draw:frame></presentation:notes></draw:page>"
          "<draw:page draw:name=\"p2\"><draw:frame presentation:class=\"title\"><draw:text-box><text:p>Second</text:p>"
          "</draw:text-box></draw:frame></draw:page></office:presentation>";
}

// This is the package's content.xml. Automatic styles are placed before office:body, so the table
// styles named by the sheets are defined in the same part.
QByteArray content(const QByteArray& autoStyles, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + QByteArray(twtest::odfNamespaces())
        + " " + kChartNs + " office:version=\"1.2\">" + autoStyles + "<office:body>" + body
        + "</office:body></office:document-content>";
}

// The flat form is one office:document that carries its mimetype as an attribute. It needs no zip
// and has no separate parts, so its chart must be inline (kInlineChart).
QByteArray flat(const QByteArray& mimetype, const QByteArray& autoStyles, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document " + QByteArray(twtest::odfNamespaces()) + " "
        + kChartNs + " office:version=\"1.2\" office:mimetype=\"" + mimetype + "\">" + autoStyles + "<office:body>"
        + body + "</office:body></office:document>";
}

// Every package gets the chart part, presentations included. The callers check writeZip's result
// with QVERIFY.
bool writePackage(const QString& path, const QByteArray& mimetype, const QByteArray& contentXml)
{
    return twtest::writeZip(path,
                            {{QStringLiteral("mimetype"), mimetype},
                             {QStringLiteral("content.xml"), contentXml},
                             {QStringLiteral("Object 1/content.xml"), chartPart()}});
}

// The package form of the chart: a link to the "Object 1" part that writePackage writes.
const QByteArray kPackageChart = "<draw:object xlink:href=\"./Object 1\" xlink:type=\"simple\"/>";
// The flat-file form of the chart: the chart document embedded directly inside draw:object.
const QByteArray kInlineChart = "<draw:object><office:document>" + chartBody() + "</office:document></draw:object>";

// All of sheet one's cell text as one piece, with CRLF after every row, the last one included.
const QString kCells = QStringLiteral("Apple\t3\tsecret\t\"two\nlines\"\r\nhidden row\r\nx\tx\r\nx\tx\r\n");
// With hidden cells off, "secret" (the collapsed column) and the collapsed row's cell are gone.
const QString kShownCells = QStringLiteral("Apple\t3\t\"two\nlines\"\r\nx\tx\r\nx\tx\r\n");

}  // namespace

class TestOdfSheetsAndSlides : public QObject {
    Q_OBJECT

private slots:
    // Every test writes its files into this directory, so it must have been created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void spreadsheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("off");  // options switched off
        QTest::addColumn<QStringList>("on");   // options switched on
        QTest::addColumn<QStringList>("pieces");
        const QStringList chart{"Sales", "by year", "Year"};
        // Within a sheet the expected order is cells, comments, shapes, text boxes, then charts.
        // The hidden sheet's cells come last as a piece of their own.
        const QStringList all =
            QStringList{kCells, "Check price", "Shape text", "Box text"} + chart + QStringList{"In hidden sheet\r\n"};
        // Only these two rows run against both the package and the flat file. The other rows use
        // the package.
        for (const char* file : {"book.ods", "book.fods"}) {
            QTest::addRow("%s defaults", file) << file << QStringList() << QStringList() << all;
            // Besides the hidden cells, the hidden sheet's whole piece disappears from this row.
            QTest::addRow("%s hidden cells off", file)
                << file << QStringList{"BoxExcelIncludeHiddenCells"} << QStringList()
                << QStringList{kShownCells, "Check price", "Shape text", "Box text"} + chart;
        }
        // With cell text and comments off and sheet titles on, each sheet contributes its name.
        // "Hidden" comes last even though nothing else from that sheet appears.
        QTest::newRow("sheet titles") << "book.ods"
                                      << QStringList{"BoxExcelIncludePlainText", "BoxExcelIncludeComments"}
                                      << QStringList{"BoxExcelIncludeSheetTitles"}
                                      << QStringList{"Prices", "Shape text", "Box text"} + chart
                + QStringList{"Hidden"};
        // Turning auto shapes off removes the text box's "Box text" as well as the custom shape's
        // text. Turning chart axis off drops only "Year".
        QTest::newRow("no shapes, no axis titles")
            << "book.ods" << QStringList{"BoxExcelIncludeAutoShapes", "BoxExcelIncludeChartAxis"} << QStringList()
            << QStringList{kCells, "Check price", "Sales", "by year", "In hidden sheet\r\n"};
        // Turning text boxes off keeps the custom shape but drops "Box text". Turning charts off
        // drops all three chart pieces.
        QTest::newRow("text boxes and charts off")
            << "book.ods" << QStringList{"BoxExcelIncludeTextBoxes", "BoxExcelIncludeCharts"} << QStringList()
            << QStringList{kCells, "Check price", "Shape text", "In hidden sheet\r\n"};
    }

    void spreadsheet()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, off);
        QFETCH(QStringList, on);
        QFETCH(QStringList, pieces);
        const QString path = m_dir.filePath(file);
        // The file name picks the form: flat files embed the chart inline, and packages link to
        // it.
        if (file.endsWith(QLatin1String(".fods")))
            QVERIFY(writeFile(path,
                              flat("application/vnd.oasis.opendocument.spreadsheet", spreadsheetStyles(),
                                   spreadsheetBody(kInlineChart))));
        else
            QVERIFY(writePackage(path, "application/vnd.oasis.opendocument.spreadsheet",
                                 content(spreadsheetStyles(), spreadsheetBody(kPackageChart))));
        // The pieces are compared as a whole, so their order matters as much as their text.
        QCOMPARE(extract(path, off, on), asPieces(pieces));
        // Any error reported to the host fails the row and is printed with it.
        QVERIFY2(m_host->errors.isEmpty(), qPrintable(m_host->errors.join(QLatin1Char('\n'))));
    }

    void presentation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QStringList>("pieces");
        // Slide one's shapes in document order, with the chart's three titles closing the list.
        const QStringList shapes{"Title one", "Free box", "Arrow", "Fontwork", "In group",
                                 "c1",        "c2",       "Sales", "by year",  "Year"};
        const QStringList all =
            QStringList{"Looks good"} + shapes + QStringList{"Speaker note", "Extra note box", "Second"};
        for (const char* file : {"deck.odp", "deck.fodp"})
            QTest::addRow("%s defaults", file) << file << QStringList() << all;
        // Placeholders off drops both title frames, "Title one" and "Second". It keeps "Speaker
        // note", even though the notes frame also carries presentation:class.
        QTest::newRow("placeholders off")
            << "deck.odp" << QStringList{"BoxPPTIncludePlaceHolders"}
            << QStringList{"Looks good", "Free box", "Arrow",   "Fontwork", "In group",     "c1",
                           "c2",         "Sales",    "by year", "Year",     "Speaker note", "Extra note box"};
        // The chart is governed by an Excel option even inside a presentation. The table's cells
        // are absent from this row too, leaving only the title placeholders and the arrow shape.
        QTest::newRow("text boxes, WordArt, groups, comments, notes, charts off")
            << "deck.odp" << QStringList{"BoxPPTIncludeTextBoxes", "BoxPPTIncludeWordArt", "BoxPPTIncludeGrouped",
                                         "BoxPPTIncludeComments",  "BoxPPTIncludeNotes",   "BoxExcelIncludeCharts"}
            << QStringList{"Title one", "Arrow", "Second"};
        // Auto shapes off drops the arrow and the rectangle in the group, but not the Fontwork
        // shape. Chart titles off drops the title and subtitle but keeps the axis title "Year".
        QTest::newRow("shapes and chart titles off")
            << "deck.odp" << QStringList{"BoxPPTIncludeAutoShapes", "BoxExcelIncludeChartTitles"}
            << QStringList{"Looks good", "Title one", "Free box",     "Fontwork",       "c1",
                           "c2",         "Year",      "Speaker note", "Extra note box", "Second"};
    }

    void presentation()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, off);
        QFETCH(QStringList, pieces);
        const QString path = m_dir.filePath(file);
        if (file.endsWith(QLatin1String(".fodp")))
            QVERIFY(writeFile(
                path,
                flat("application/vnd.oasis.opendocument.presentation", QByteArray(), presentationBody(kInlineChart))));
        else
            QVERIFY(writePackage(path, "application/vnd.oasis.opendocument.presentation",
                                 content(QByteArray(), presentationBody(kPackageChart))));
        // Presentation rows switch no options on, so an empty list is passed.
        QCOMPARE(extract(path, off, {}), asPieces(pieces));
        QVERIFY2(m_host->errors.isEmpty(), qPrintable(m_host->errors.join(QLatin1Char('\n'))));
    }

    // The six extensions reach their readers through the dispatch; a spreadsheet is no longer
    // an unknown format, and a damaged one says so.
    void dispatch()
    {
        // Extensions are given in upper case with the dot. Each must map to the matching extractor
        // type, and a null pointer or any other type fails the cast.
        for (const char* ext : {".ODS", ".OTS", ".FODS"})
            QVERIFY(dynamic_cast<OdfSpreadsheetExtractor*>(
                officeExtractorFor(OfficeFamily::OpenOffice, QLatin1String(ext))));
        for (const char* ext : {".ODP", ".OTP", ".FODP"})
            QVERIFY(dynamic_cast<OdfPresentationExtractor*>(
                officeExtractorFor(OfficeFamily::OpenOffice, QLatin1String(ext))));
        // A template with an upper-case extension reaches the spreadsheet reader through the
        // general GetFileText entry point.
        const QString path = m_dir.filePath(QStringLiteral("Grid.OTS"));
        QVERIFY(writePackage(path, "application/vnd.oasis.opendocument.spreadsheet-template",
                             content(QByteArray(),
                                     "<office:spreadsheet><table:table table:name=\"S\"><table:table-row>"
                                     "<table:table-cell><text:p>cell</text:p></table:table-cell></table:table-row>"
                                     "</table:table></office:spreadsheet>")));
        BatchContext ctx;
        RecordingHost host;
        ctx.host = &host;
        QString res;
        int usefullChars = 0;
        QCOMPARE(GetFileText(path, res, usefullChars, ctx), ExtractOutcome::Extracted);
        QCOMPARE(res, asPieces({"cell\r\n"}));
        // No question was put to the host for this file.
        QVERIFY(host.asked.isEmpty());

        const QString damaged = m_dir.filePath(QStringLiteral("damaged.fodp"));
        // This flat file is truncated, so its XML never closes. Opening it fails, which sets
        // ExtractionFailed and records the host error checked below.
        QVERIFY(writeFile(damaged, "<office:document><office:body><office:presentation>"));
        res.clear();
        // The returned outcome is ignored here; the failure is read from the context.
        GetFileText(damaged, res, usefullChars, ctx);
        QVERIFY(ctx.ExtractionFailed);
        QVERIFY(host.errors.join(QLatin1Char('\n')).contains(QLatin1String("Cannot open OpenOffice document!")));
        // A text document given a spreadsheet's extension is no spreadsheet.
        const QString wrong = m_dir.filePath(QStringLiteral("text.ods"));
        QVERIFY(twtest::writeOdt(wrong, "<text:p>t</text:p>"));
        // The damaged file left the flag set, so without this reset the next check would pass
        // whatever happened.
        ctx.ExtractionFailed = false;
        GetFileText(wrong, res, usefullChars, ctx);
        QVERIFY(ctx.ExtractionFailed);
    }

    // Repeated cells that would make more text than can be held fail the file, not the machine.
    void repeatedCellsBomb()
    {
        // 1048576 rows × 16384 columns is 2^34 cells, about 17.2 billion copies of "boom". That is
        // over 68 billion characters before any separators.
        const QString path = m_dir.filePath(QStringLiteral("bomb.ods"));
        QVERIFY(writePackage(path, "application/vnd.oasis.opendocument.spreadsheet",
                             content(QByteArray(),
                                     "<office:spreadsheet><table:table table:name=\"S\">"
                                     "<table:table-row table:number-rows-repeated=\"1048576\">"
                                     "<table:table-cell table:number-columns-repeated=\"16384\">"
                                     "<text:p>boom</text:p></table:table-cell></table:table-row>"
                                     "</table:table></office:spreadsheet>")));
        // Only the failure flag and the host's details are checked; the returned text is not.
        extract(path, {}, {});
        QVERIFY(m_ctx->ExtractionFailed);
        QVERIFY(m_host->details.join(QLatin1Char('\n')).contains(QLatin1String("repeated cells")));
    }

    // A text document's headers, footers, comments and drawings, read under Word's options;
    // its text frames stay with the frames.
    void textDocumentParts()
    {
        const QString path = m_dir.filePath(QStringLiteral("parts.odt"));
        // The shapes use the graphic style gr1, while the last frame uses fr1, whose parent style
        // is Frame. Only that last frame is expected among the frames.
        QVERIFY(twtest::writeOdt(
            path,
            "<text:p>Body<office:annotation><dc:creator>me</dc:creator><dc:date>2024-01-01</dc:date>"
            "<text:p>Remark</text:p></office:annotation> text</text:p><text:p>"
            "<draw:custom-shape draw:style-name=\"gr1\"><text:p>Shape "
            "words</text:p><draw:enhanced-geometry/></draw:custom-shape>"
            "<draw:custom-shape draw:style-name=\"gr1\"><text:p>Art</text:p><draw:enhanced-geometry "
            "draw:text-path=\"true\"/>"
            "</draw:custom-shape><draw:frame draw:style-name=\"gr1\"><draw:text-box><text:p>Drawing "
            "box</text:p></draw:text-box>"
            "</draw:frame><draw:g><draw:rect draw:style-name=\"gr1\"><text:p>Grouped</text:p></draw:rect></draw:g>"
            "<draw:frame draw:style-name=\"fr1\"><draw:text-box><text:p>Text "
            "frame</text:p></draw:text-box></draw:frame></text:p>",
            "<style:style style:name=\"gr1\" style:family=\"graphic\"/><style:style style:name=\"fr1\" "
            "style:family=\"graphic\" "
            "style:parent-style-name=\"Frame\"/>",
            "<style:master-page "
            "style:name=\"Standard\"><style:header><text:p>Head</text:p></style:header><style:header-left>"
            "<text:p>Left head</text:p></style:header-left><style:footer><text:p>Foot "
            "<text:page-number>1</text:page-number>"
            "</text:p></style:footer><style:footer-left style:display=\"false\"><text:p>Not "
            "shown</text:p></style:footer-left>"
            "</style:master-page>"));
        // readTextDocument sorts the parts. The left footer, which has style:display false, is
        // left out. The page-number field contributes its text "1", and the comment keeps only its
        // paragraph, not its author or date.
        odf::TextCollection doc;
        QString error;
        QVERIFY2(odf::readTextDocument(path, doc, &error), qPrintable(error));
        QCOMPARE(doc.frames, QStringList{"Text frame"});
        QCOMPARE(doc.headers, (QStringList{"Head", "Left head"}));
        QCOMPARE(doc.footers, QStringList{"Foot 1"});
        QCOMPARE(doc.comments, QStringList{"Remark"});
        QStringList drawings;
        // The drawings keep document order, including the rectangle inside draw:g.
        for (const odf::DrawingPiece& p : doc.drawings)
            drawings << p.text;
        QCOMPARE(drawings, (QStringList{"Shape words", "Art", "Drawing box", "Grouped"}));

        // Each case turns off some of Word's options. Pieces come out as headers, footers,
        // comments, then drawings.
        const struct {
            QStringList off;
            QStringList pieces;
        } cases[] = {
            {{}, {"Head", "Left head", "Foot 1", "Remark", "Shape words", "Art", "Drawing box", "Grouped"}},
            {{"BoxWordIncludeHeaders", "BoxWordIncludeComments", "BoxWordIncludeWordArt"},
             {"Foot 1", "Shape words", "Drawing box", "Grouped"}},
            {{"BoxWordIncludeFooters", "BoxWordIncludeAutoShapes", "BoxWordIncludeGrouped"},
             {"Head", "Left head", "Remark", "Art", "Drawing box"}},
            {{"BoxWordIncludeTextBoxes"}, {"Head", "Left head", "Foot 1", "Remark", "Shape words", "Art", "Grouped"}},
        };
        for (const auto& c : cases) {
            Options o;
            // Body text, text frames, footnotes and endnotes are switched off so that only the
            // parts under test reach the output. The return values of these calls are not checked.
            for (const char* name : {"BoxOOText", "BoxOOTextFrames", "BoxOOFootNotes", "BoxOOEndNotes"})
                o.set(QLatin1String(name), false);
            for (const QString& name : c.off)
                QVERIFY(o.set(name, false));
            QString res;
            int usefullChars = 0;
            GetOOContent(doc, o, res, usefullChars);
            QCOMPARE(res, asPieces(c.pieces));
        }
    }

private:
    // Creates a fresh host and context on each call, so nothing from an earlier row carries over.
    // Off is applied before on, so a name in both lists ends up on. If no reader exists for the
    // extension, the result is empty and the caller's comparison fails.
    QString extract(const QString& path, const QStringList& off, const QStringList& on)
    {
        m_host = std::make_unique<RecordingHost>();
        m_ctx = std::make_unique<BatchContext>();
        m_ctx->host = m_host.get();
        for (const QString& name : off)
            m_ctx->options.set(name, false);
        for (const QString& name : on)
            m_ctx->options.set(name, true);
        IOfficeExtractor* reader = officeExtractorFor(OfficeFamily::OpenOffice, upperExtension(path));
        QString res;
        int usefullChars = 0;
        if (reader)
            reader->Extract(path, res, usefullChars, *m_ctx);
        return res;
    }

    // Holds every file the tests write and is removed together with the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<BatchContext> m_ctx;
};

QTEST_GUILESS_MAIN(TestOdfSheetsAndSlides)
#include "tst_odfsheetsandslides.moc"
