// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks read natively: cell display formats, the used range as copied text, and the
// sheet walk with every "MS Excel" option. Packages are built here from XML strings.
#include "common/OfficeRun.h"
#include "extraction/OfficeExtractors.h"
#include "extraction/office/excel/ExcelContent.h"
#include "extraction/office/excel/NumberFormat.h"
#include "extraction/office/excel/SheetCells.h"
#include "batch/BatchContext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using namespace twtest;

namespace {

// Default namespace of the parts built here: worksheet, shared strings, styles, comments, chart
// sheet and workbook all declare it, so the reader finds their elements under one namespace.
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The separator that GetExcelContent puts before each piece of extracted text: a NUL character
// followed by a space. The walk test splits the result on it, and joined() rebuilds expected
// results with it.
QString sep() { return QString(QChar(0)) + QLatin1Char(' '); }
// Builds an expected extraction result by putting sep() before every piece, so {"a\r\n"} gives
// NUL, space, "a\r\n". An empty list gives an empty string, which matches a run that found no
// text.
QString joined(const QStringList& pieces)
{
    QString s;
    for (const QString& p : pieces)
        s += sep() + p;
    return s;
}

// Wraps sheet XML in a worksheet root that declares the main namespace and the relationships
// prefix. The r prefix is needed so that <drawing r:id=...> resolves against the sheet's rels
// part. The result is UTF-8 bytes, as the package expects.
QByteArray worksheet(const QString& inner)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"%1\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">%2</worksheet>")
        .arg(QLatin1String(kMain), inner).toUtf8();
}

// Shared strings indexed 0 to 4: "a", "b", a rich item whose runs "Ri" and "ch" carry a phonetic
// run "furi", a two-line string, and "x_x0009_y". cellText expects index 2 to read "Rich" with the
// phonetic text left out, and index 4 to read x, tab, y.
QByteArray sharedStrings()
{
    return QStringLiteral("<sst xmlns=\"%1\" count=\"5\" uniqueCount=\"5\">"
                          "<si><t>a</t></si><si><t>b</t></si>"
                          "<si><r><rPr><b/></rPr><t>Ri</t></r><r><t>ch</t></r><rPh sb=\"0\" eb=\"2\"><t>furi</t></rPh>"
                          "<phoneticPr fontId=\"1\"/></si>"
                          "<si><t>line1\nline2</t></si><si><t>x_x0009_y</t></si></sst>")
        .arg(QLatin1String(kMain)).toUtf8();
}

// Cell formats 0 to 4 use number formats 0, 14, 164, 49 and 4, and 164 is the custom "0.00%". The
// cellText rows depend on this order: s="1" shows 45000 as 3/15/2023, s="2" shows 0.256 as 25.60%,
// s="4" shows 1234.5 as 1,234.50, and s="3" leaves 7 as 7.
QByteArray styles()
{
    return QStringLiteral("<styleSheet xmlns=\"%1\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.00%\"/></numFmts>"
                          "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                          "<xf numFmtId=\"49\"/><xf numFmtId=\"4\"/></cellXfs></styleSheet>")
        .arg(QLatin1String(kMain)).toUtf8();
}

// Builds a txBody by splitting text on '|', one a:p paragraph per piece, each holding a single
// run. So "x|y" gives two paragraphs. The prefix picks the element's namespace, and bodyPr lets
// callers mark WordArt. Text goes in without escaping, so callers pass plain words only.
QString txBody(const QString& prefix, const QString& text, const QString& bodyPr = QStringLiteral("<a:bodyPr/>"))
{
    QString paras;
    for (const QString& p : text.split(QLatin1Char('|')))
        paras += QStringLiteral("<a:p><a:r><a:t>%1</a:t></a:r></a:p>").arg(p);
    return QStringLiteral("<%1:txBody>%2%3</%1:txBody>").arg(prefix, bodyPr, paras);
}

// One rectangle shape carrying text. textBox adds txBox="1" to cNvSpPr. wordArt gives the body
// fromWordArt and an arch warp. These two marks are what the "text boxes" and "WordArt" walk rows
// filter on. The fixed id and name are the same for every shape.
QString sp(const QString& text, bool textBox = false, bool wordArt = false)
{
    return QStringLiteral("<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"s\"/><xdr:cNvSpPr%1/></xdr:nvSpPr>"
                          "<xdr:spPr><a:prstGeom prst=\"rect\"/></xdr:spPr>%2</xdr:sp>")
        .arg(textBox ? QStringLiteral(" txBox=\"1\"") : QString(),
             txBody(QStringLiteral("xdr"), text,
                    wordArt ? QStringLiteral("<a:bodyPr fromWordArt=\"1\"><a:prstTxWarp prst=\"textArchUp\"/></a:bodyPr>")
                            : QStringLiteral("<a:bodyPr/>")));
}

// A graphic frame. Its graphicData uri says whether it holds a chart or a diagram, and data
// carries the r: reference that the drawing's rels part resolves.
QString frame(const QString& uri, const QString& data)
{
    return QStringLiteral("<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"9\" name=\"f\"/><xdr:cNvGraphicFramePr/>"
                          "</xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic><a:graphicData uri=\"%1\">%2</a:graphicData>"
                          "</a:graphic></xdr:graphicFrame>").arg(uri, data);
}

// Two-cell anchor with empty from/to markers. Position plays no part in the text walk; only the
// shape inside is read.
QString anchor(const QString& shape)
{
    return QStringLiteral("<xdr:twoCellAnchor><xdr:from/><xdr:to/>%1<xdr:clientData/></xdr:twoCellAnchor>").arg(shape);
}

// Drawing root that declares every prefix used by sp(), frame(), the chart reference and the
// diagram relIds. A shape built with any of these prefixes can be placed inside it unchanged.
QByteArray drawing(const QString& anchors)
{
    return QStringLiteral("<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                          "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                          "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">%1</xdr:wsDr>")
        .arg(anchors).toUtf8();
}

// A chart text element of the given tag with one rich-text run, for example <c:title>. Charts and
// axes both use it for their titles.
QString chartText(const QString& element, const QString& text)
{
    return QStringLiteral("<c:%1><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>%2</a:t></a:r></a:p></c:rich></c:tx></c:%1>")
        .arg(element, text);
}

// A chart: title, then chart groups given as (tag, axis ids) and axes given as (tag, id, title).
QByteArray chart(const QString& title, const QString& plot)
{
    // An empty title leaves out c:title altogether. autoTitleDeleted is 0, and the caller's chart
    // groups and axes go into plotArea in the order given.
    return QStringLiteral("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>%1"
                          "<c:autoTitleDeleted val=\"0\"/><c:plotArea>%2</c:plotArea></c:chart></c:chartSpace>")
        .arg(title.isEmpty() ? QString() : chartText(QStringLiteral("title"), title), plot).toUtf8();
}

// An axis with its id, a delete flag and an optional title. The Graph chart sheet relies on the
// flag: axis 3 is deleted, so its title "Hidden axis" never appears. Axes 1 and 2 have no title
// and add no piece.
QString axis(const QString& tag, int id, const QString& title, bool deleted = false)
{
    return QStringLiteral("<c:%1><c:axId val=\"%2\"/><c:delete val=\"%3\"/>%4</c:%1>")
        .arg(tag).arg(id).arg(deleted ? 1 : 0).arg(title.isEmpty() ? QString() : chartText(QStringLiteral("title"), title));
}

// A diagram data model with a document point 0 and three nodes. The connections make n1 and n2
// children of 0 with srcOrd 0 and 1, and n1a a child of n1. They are listed n2 first, yet the walk
// expects n1, n1a, n2. So the output follows srcOrd and nesting, not list order.
QByteArray diagramData()
{
    // One diagram point: a model id and a single run of text inside its text body.
    auto pt = [](int id, const QString& text) {
        return QStringLiteral("<dgm:pt modelId=\"%1\"><dgm:t><a:bodyPr/><a:p><a:r><a:t>%2</a:t></a:r></a:p></dgm:t></dgm:pt>")
            .arg(id).arg(text);
    };
    // The doc point has an empty paragraph, so it adds no piece of its own.
    return (QStringLiteral("<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
                           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dgm:ptLst>"
                           "<dgm:pt modelId=\"0\" type=\"doc\"><dgm:t><a:bodyPr/><a:p/></dgm:t></dgm:pt>")
            + pt(1, QStringLiteral("n1")) + pt(2, QStringLiteral("n1a")) + pt(3, QStringLiteral("n2"))
            + QStringLiteral("</dgm:ptLst><dgm:cxnLst>"
                             "<dgm:cxn modelId=\"20\" srcId=\"0\" destId=\"3\" srcOrd=\"1\" destOrd=\"0\"/>"
                             "<dgm:cxn modelId=\"21\" srcId=\"0\" destId=\"1\" srcOrd=\"0\" destOrd=\"0\"/>"
                             "<dgm:cxn modelId=\"22\" srcId=\"1\" destId=\"2\" srcOrd=\"0\" destOrd=\"0\"/>"
                             "</dgm:cxnLst></dgm:dataModel>")).toUtf8();
}

// A workbook package: sheets added in tab order, each with its own parts.
struct Book {
    // Extra package parts as (path, bytes) pairs. Sheets and tests append here, and zip() adds the
    // workbook-level parts on a copy.
    Parts parts;
    // Workbook relationships, one per sheet. zip() adds the shared strings and styles entries to
    // them.
    QVector<Rel> wbRels;
    // <sheet> elements collected in the order the sheets were added, which becomes the tab order.
    QString sheets;
    // Sheet counter shared by worksheets and chart sheets. It is raised before each add, so the
    // first sheet is 1, and its file name, rIdS id and sheetId all use the same number.
    int n = 0;
    // When set, zip() writes an unclosed styleSheet part instead of styles(), so that number
    // formats cannot be read.
    bool brokenStyles = false;

    // Adds sheetN.xml and, if given, its rels part, then the workbook entry. A non-empty state
    // such as "hidden" becomes the sheet's state attribute.
    void addWorksheet(const QString& name, const QByteArray& xml, const QVector<Rel>& sheetRels = {},
                      const QString& state = QString())
    {
        // Raised first, because addSheetEntry reads n for the id and sheetId and must see the same
        // number as the file name.
        ++n;
        const QString file = QStringLiteral("worksheets/sheet%1.xml").arg(n);
        parts << qMakePair(QStringLiteral("xl/") + file, xml);
        // An empty list writes no rels part, so the sheet has no drawing or comments to follow.
        if (!sheetRels.isEmpty())
            parts << qMakePair(QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(n), rels(sheetRels));
        addSheetEntry(name, QStringLiteral("worksheet"), file, state);
    }
    // A chart sheet needs a chain of three parts: chartsheet, then a drawing, then the chart. Each
    // hop has its own rels part with rId1, and every path carries n so that several chart sheets
    // do not collide.
    void addChartSheet(const QString& name, const QByteArray& chartXml)
    {
        // Raised first for the same reason as in addWorksheet.
        ++n;
        const QString file = QStringLiteral("chartsheets/sheet%1.xml").arg(n);
        parts << qMakePair(QStringLiteral("xl/") + file,
                           QStringLiteral("<chartsheet xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                          "<drawing r:id=\"rId1\"/></chartsheet>").arg(QLatin1String(kMain)).toUtf8());
        // The chart sheet's own relationship points to its drawing.
        parts << qMakePair(QStringLiteral("xl/chartsheets/_rels/sheet%1.xml.rels").arg(n),
                           rels({{"rId1", "drawing", QStringLiteral("../drawings/cs%1.xml").arg(n)}}));
        // The chart sheet's drawing uses an absoluteAnchor holding a chart frame, not the two-cell
        // anchors of worksheet drawings.
        parts << qMakePair(QStringLiteral("xl/drawings/cs%1.xml").arg(n),
                           drawing(QStringLiteral("<xdr:absoluteAnchor>%1</xdr:absoluteAnchor>")
                                       .arg(frame(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/chart"),
                                                  QStringLiteral("<c:chart r:id=\"rId1\"/>")))));
        // The drawing's relationship resolves the frame's rId1 to the chart part.
        parts << qMakePair(QStringLiteral("xl/drawings/_rels/cs%1.xml.rels").arg(n),
                           rels({{"rId1", "chart", QStringLiteral("../charts/cs%1.xml").arg(n)}}));
        // The caller's chart XML becomes the chart part.
        parts << qMakePair(QStringLiteral("xl/charts/cs%1.xml").arg(n), chartXml);
        // Chart sheets are always added with no state, so they are visible.
        addSheetEntry(name, QStringLiteral("chartsheet"), file, QString());
    }
    // Call only after n has been raised. It adds the relationship rIdS<n> and a <sheet> element
    // with sheetId n. For the third sheet, named "Three", that is r:id="rIdS3" and sheetId="3".
    void addSheetEntry(const QString& name, const QString& type, const QString& file, const QString& state)
    {
        // The "S" keeps sheet ids apart from the fixed rIdSST and rIdSty added in zip().
        const QString id = QStringLiteral("rIdS%1").arg(n);
        wbRels.push_back({id, type, file});
        // The state attribute appears only when a state is given, so visible sheets carry none.
        sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"%3\"%4/>")
                      .arg(name).arg(n).arg(id, state.isEmpty() ? QString() : QStringLiteral(" state=\"%1\"").arg(state));
    }
    // Packs the workbook. It works on copies of parts and wbRels, so calling zip() again, or
    // zipping a copy of the Book, does not add the workbook parts twice.
    QByteArray zip() const
    {
        // Copy, so the Book itself stays unchanged.
        Parts all = parts;
        QVector<Rel> r = wbRels;
        // Every book gets shared strings and styles, even when no cell uses them.
        r.push_back({"rIdSST", "sharedStrings", "sharedStrings.xml"});
        r.push_back({"rIdSty", "styles", "styles.xml"});
        // The content types, the package-root relationship to xl/workbook.xml, the workbook rels
        // and the workbook part itself. brokenStyles swaps in the truncated styleSheet here.
        all << qMakePair(QStringLiteral("[Content_Types].xml"), contentTypes())
            << qMakePair(QStringLiteral("_rels/.rels"), rels({{"rId1", "officeDocument", "xl/workbook.xml"}}))
            << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"), rels(r))
            << qMakePair(QStringLiteral("xl/workbook.xml"),
                         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                        "<sheets>%2</sheets></workbook>").arg(QLatin1String(kMain), sheets).toUtf8())
            << qMakePair(QStringLiteral("xl/sharedStrings.xml"), sharedStrings())
            << qMakePair(QStringLiteral("xl/styles.xml"), brokenStyles ? QByteArray("<styleSheet><cellXfs>") : styles());
        // zipParts turns the (path, bytes) list into the package bytes that the reader opens.
        return zipParts(all);
    }
};

// The workbook of the walk tests: a worksheet with everything, a chart sheet, a hidden sheet.
QByteArray fullBook()
{
    // Sheets in tab order: Data (cells, comments, drawing), Graph (chart sheet), Secret (hidden)
    // and Empty. The walk rows expect their pieces in this order.
    Book b;
    // The threaded comment relationship type is outside the OOXML namespaces used above, so it is
    // given in full.
    const QString threaded = QStringLiteral("http://schemas.microsoft.com/office/2017/10/relationships/threadedComment");
    // Data holds "a" in A1 and "b" in B1 from shared strings. Its rels link a drawing, legacy
    // comments and threaded comments.
    b.addWorksheet(QStringLiteral("Data"),
                   worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                                            "</sheetData><drawing r:id=\"rIdDr\"/>")),
                   {{"rIdDr", "drawing", "../drawings/drawing1.xml"}, {"rIdCm", "comments", "../comments1.xml"},
                    {"rIdTc", threaded, "../threadedComments/tc1.xml"}});
    // Legacy comments. A1 has two runs, "Ann:" and "\nnote", which join into one comment. B1 holds
    // only a placeholder for the threaded thread. The walk expects "Ann:\nnote", "t1", "t1 reply",
    // so that placeholder text never appears.
    b.parts << qMakePair(QStringLiteral("xl/comments1.xml"),
                         QStringLiteral("<comments xmlns=\"%1\"><authors><author>Ann</author></authors><commentList>"
                                        "<comment ref=\"A1\" authorId=\"0\"><text><r><rPr><b/></rPr><t>Ann:</t></r>"
                                        "<r><t xml:space=\"preserve\">\nnote</t></r></text></comment>"
                                        "<comment ref=\"B1\" authorId=\"0\"><text><t>[Threaded comment] kept for old readers</t></text></comment>"
                                        "</commentList></comments>").arg(QLatin1String(kMain)).toUtf8());
    // A thread on B1: the reply points to its parent through parentId. Both texts are expected,
    // parent first.
    b.parts << qMakePair(QStringLiteral("xl/threadedComments/tc1.xml"),
                         QByteArray("<ThreadedComments xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\">"
                                    "<threadedComment ref=\"B1\" id=\"{A}\"><text>t1</text></threadedComment>"
                                    "<threadedComment ref=\"B1\" id=\"{B}\" parentId=\"{A}\"><text>t1 reply</text></threadedComment>"
                                    "</ThreadedComments>"));
    // A group of two text boxes, g1 and g2. The expected order puts them after wa, where the group
    // sits in the drawing.
    const QString group = QStringLiteral("<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"7\" name=\"g\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>"
                                         "<xdr:grpSpPr/>%1%2</xdr:grpSp>").arg(sp(QStringLiteral("g1"), true), sp(QStringLiteral("g2"), true));
    // Seven anchors in order: auto; free, where a custom geometry replaces the rectangle preset;
    // tb, a text box; wa, WordArt; the group; a diagram frame; and a chart frame. The diagram's
    // other relIds are empty, so only its data part (rIdDm) is read.
    b.parts << qMakePair(QStringLiteral("xl/drawings/drawing1.xml"),
                         drawing(anchor(sp(QStringLiteral("auto")))
                                 + anchor(sp(QStringLiteral("free")).replace(QLatin1String("<a:prstGeom prst=\"rect\"/>"),
                                                                          QLatin1String("<a:custGeom><a:pathLst/></a:custGeom>")))
                                 + anchor(sp(QStringLiteral("tb"), true))
                                 + anchor(sp(QStringLiteral("wa"), false, true)) + anchor(group)
                                 + anchor(frame(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/diagram"),
                                                QStringLiteral("<dgm:relIds r:dm=\"rIdDm\" r:lo=\"\" r:qs=\"\" r:cs=\"\"/>")))
                                 + anchor(frame(QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/chart"),
                                                QStringLiteral("<c:chart r:id=\"rIdCh\"/>")))));
    // Resolves the diagram frame's rIdDm and the chart frame's rIdCh.
    b.parts << qMakePair(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
                         rels({{"rIdDm", "diagramData", "../diagrams/data1.xml"}, {"rIdCh", "chart", "../charts/chart1.xml"}}));
    // The diagram supplies the n1, n1a, n2 pieces that close the shapes list.
    b.parts << qMakePair(QStringLiteral("xl/diagrams/data1.xml"), diagramData());
    // The value axis comes first in the file; the axis order still follows the chart group.
    b.parts << qMakePair(QStringLiteral("xl/charts/chart1.xml"),
                         chart(QStringLiteral("Sales"),
                               QStringLiteral("<c:barChart><c:axId val=\"10\"/><c:axId val=\"20\"/></c:barChart>")
                                   + axis(QStringLiteral("valAx"), 20, QStringLiteral("Amount"))
                                   + axis(QStringLiteral("catAx"), 10, QStringLiteral("Month"))));
    // Two chart groups on axes 1–2 and 3–4. Only axes 4 ("Right") and 3 have titles, and 3 is
    // deleted. So Graph gives the pieces "CS" and "Right".
    b.addChartSheet(QStringLiteral("Graph"),
                    chart(QStringLiteral("CS"),
                          QStringLiteral("<c:barChart><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
                                         "<c:lineChart><c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>")
                              + axis(QStringLiteral("catAx"), 1, QString()) + axis(QStringLiteral("valAx"), 2, QString())
                              + axis(QStringLiteral("catAx"), 3, QStringLiteral("Hidden axis"), true)
                              + axis(QStringLiteral("valAx"), 4, QStringLiteral("Right"))));
    // A hidden sheet with an inline string. It appears by default, and turning hidden cells off
    // drops it.
    b.addWorksheet(QStringLiteral("Secret"),
                   worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>secret</t></is></c></row></sheetData>")),
                   {}, QStringLiteral("hidden"));
    // A sheet with no cells. It adds a piece only when sheet titles are on, and then only its
    // name.
    b.addWorksheet(QStringLiteral("Empty"), worksheet(QStringLiteral("<sheetData/>")));
    // A single zip() call, so the package holds each workbook part once.
    return b.zip();
}

} // namespace

class TestExcel : public QObject {
    Q_OBJECT
private slots:
    // Makes the C locale the default, so any locale lookups in the formatting code see '.' and ','
    // as the expected strings assume.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void numberFormats_data();
    void numberFormats();
    void textFormats();
    void cellText_data();
    void cellText();
    void tabFolding();
    void walk_data();
    void walk();
    void progressMessages();
    void failures();
    void registration();
};

// Each row gives a value, a format code and the exact text the cell would show.
void TestExcel::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    // Converts from UTF-8 so that codes and results may hold characters such as the euro sign.
    auto row = [](const char* name, double v, const char* code, const char* shown) {
        QTest::newRow(name) << v << QString::fromUtf8(code) << QString::fromUtf8(shown);
    };
    // General shows up to 11 integer digits as they are (12345678901). The 12-digit 123456789012
    // switches to scientific form with six significant digits, 1.23457E+11.
    row("general zero", 0, "General", "0");
    row("general third", 1.0 / 3, "General", "0.333333333");
    row("general negative", -1.5, "General", "-1.5");
    // 0.1 + 0.2 is slightly above 0.3 as a double, yet General shows 0.3.
    row("general sum", 0.1 + 0.2, "General", "0.3");
    row("general 11 digits", 12345678901.0, "General", "12345678901");
    row("general big", 123456789012.0, "General", "1.23457E+11");
    // 0.00001 goes to scientific form, 1E-05, while 0.0001 still shows as a decimal.
    row("general small", 0.00001, "General", "1E-05");
    row("general 1e-4", 0.0001, "General", "0.0001");
    // 123456.789012345 is cut to 123456.789, keeping 9 significant digits in all.
    row("general fraction digits", 123456.789012345, "General", "123456.789");
    row("decimals", 1234.5678, "0.00", "1234.57");
    // 2.675 is just under 2.675 as a double, but the expected 2.68 means rounding half up on the
    // decimal value. Likewise 2.5 with "0" gives 3.
    row("decimal half up", 2.675, "0.00", "2.68");
    row("integer", 2.5, "0", "3");
    row("negative single section", -5, "0", "-5");
    row("thousands", 1234567.891, "#,##0.00", "1,234,567.89");
    row("thousands small", 5, "#,##0", "5");
    // "#" shows no zero before the point, so 0.5 becomes ".50".
    row("no integer digit", 0.5, "#.00", ".50");
    // An explicit negative section gets no minus sign added: -1234 shows only as "(1,234)".
    row("negative section", -1234, "#,##0;(#,##0)", "(1,234)");
    row("zero section", 0, "0;-0;\"zero\"", "zero");
    // An empty third section shows zero as nothing at all.
    row("empty zero section", 0, "0;-0;;@", "");
    row("percent", 0.256, "0.0%", "25.6%");
    row("percent integer", 0.5, "0%", "50%");
    row("scientific", 12345.678, "0.00E+00", "1.23E+04");
    row("scientific negative exponent", 0.00012, "0.0E+00", "1.2E-04");
    // With "##0" before the exponent, the exponent is a multiple of 3: 12345 becomes 12.3E+3.
    row("engineering", 12345, "##0.0E+0", "12.3E+3");
    // 1.5 splits into 1 and 1/2. With no integer part, 0.75 shows only 3/4.
    row("mixed fraction", 1.5, "# ?/?", "1 1/2");
    row("proper fraction", 0.75, "# ?/?", "3/4");
    row("fraction 2 digits", 3.14159, "# ?\?/??", "3 14/99");
    // The "?" places pad with spaces, so 2.5 gives "2  1/2 ", aligned to two-digit numerator and
    // denominator slots.
    row("fraction padded", 2.5, "# ?\?/??", "2  1/2 ");
    // A fixed denominator scales directly: 0.3 gives 30/100.
    row("fixed denominator", 0.3, "# ?/100", "30/100");
    row("currency", 1234.5, "\"$\"#,##0.00", "$1,234.50");
    row("currency built-in negative", -1234.5, "\"$\"#,##0.00_);(\"$\"#,##0.00)", "($1,234.50)");
    // The bracketed currency puts the euro sign before the number. The separators stay ',' and
    // '.'.
    row("currency locale", 1234.5, "[$\xE2\x82\xAC-407]#,##0.00", "\xE2\x82\xAC" "1,234.50");
    // "_)" reserves the width of ")" as a single space, so positive values line up with the
    // bracketed negatives.
    row("padding", 1234, "#,##0_);(#,##0)", "1,234 ");
    // "_(" and "_)" each give one space, and the "* " fill adds no extra padding in this text
    // form.
    row("accounting", 1234.5, "_(\"$\"* #,##0.00_)", " $1,234.50 ");
    // Colour tags add nothing to the text. -3 uses the second section, "-0", so it shows one minus
    // sign.
    row("colour", -3, "[Red]0;[Blue]-0", "-3");
    // A condition picks the section: 123 > 100 gives "big". 50 falls to the next section, "small".
    row("condition big", 123, "[>100]\"big\";\"small\"", "big");
    row("condition small", 50, "[>100]\"big\";\"small\"", "small");
    row("leading zeros", 1234, "0000000", "0001234");
    row("phone", 5551234567.0, "(###) ###-####", "(555) 123-4567");
    // Each comma after the digits divides by 1000: 1500000 / 1000 / 1000 = 1.5, shown as "1.5M".
    row("millions", 1500000, "0.0,,\"M\"", "1.5M");
    // Serial 45000 is 15 March 2023 in the 1900 system. The time part 0.75 of a day is 18:00.
    row("date short", 45000, "m/d/yyyy", "3/15/2023");
    row("date time", 45000.75, "yyyy-mm-dd hh:mm", "2023-03-15 18:00");
    row("date long", 45000, "dddd, mmmm d, yyyy", "Wednesday, March 15, 2023");
    row("date abbreviations", 45000, "ddd d-mmm-yy", "Wed 15-Mar-23");
    // Five m's give only the month's first letter, "M".
    row("month letter", 45000, "mmmmm", "M");
    row("time am pm", 45000.75, "h:mm AM/PM", "6:00 PM");
    row("time am", 0.25, "h:mm:ss am/pm", "6:00:00 am");
    // "mm" after an hour code means minutes, not months: 0.5 + 5/1440 is 12:05.
    row("minutes after hours", 0.5 + 5.0 / 1440, "h:mm", "12:05");
    // "mm" before seconds is also minutes: 5/1440 + 7/86400 of a day is 5 min 7 s, "05:07".
    row("minutes before seconds", 5.0 / 1440 + 7.0 / 86400, "mm:ss", "05:07");
    // Bracketed units count elapsed time: 1.5 days is 36 hours, and 1/24 of a day is 60 minutes.
    row("elapsed hours", 1.5, "[h]:mm", "36:00");
    row("elapsed minutes", 1.0 / 24, "[mm]:ss", "60:00");
    // ".00" adds hundredths of a second: 0.25 s beyond noon shows as 12:00:00.25.
    row("fraction of seconds", 0.5 + 0.25 / 86400, "hh:mm:ss.00", "12:00:00.25");
    // 0.999999999 of a day is 86399.9999 s, which rounds up to a whole day. The carry clears the
    // clock to 0:00:00.
    row("rounded second carries", 0.999999999, "h:mm:ss", "0:00:00");
    // Serial 60 is shown as 29 Feb 1900, a day the 1900 system counts. Serial 59 is the 28th, and
    // serial 0 shows as day 00 of January.
    row("leap day 1900", 60, "yyyy-mm-dd", "1900-02-29");
    row("day before leap day", 59, "yyyy-mm-dd", "1900-02-28");
    row("serial zero", 0, "yyyy-mm-dd", "1900-01-00");
    // A negative value cannot be a date, so it is shown as the number itself.
    row("negative date", -1, "yyyy-mm-dd", "-1");
    // "@" on a number shows it as General would.
    row("text format number", 12.5, "@", "12.5");
    // Backslash escapes give literal characters around the digits.
    row("literal escapes", 7, "\\#0\\!", "#7!");
}

// The second argument false selects the 1900 date system; textFormats uses true for the 1904 one.
void TestExcel::numberFormats()
{
    QFETCH(double, value);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(xlsx::NumberFormat(code).formatNumber(value, false), shown);
}

// Text uses "@" in the format's text section: a one-section "@" format, or the fourth section of a
// four-section one. A format without a text section returns the text as it is.
void TestExcel::textFormats()
{
    QCOMPARE(xlsx::NumberFormat(QStringLiteral("@\" kg\"")).formatText(QStringLiteral("5")), QStringLiteral("5 kg"));
    QCOMPARE(xlsx::NumberFormat(QStringLiteral("0;-0;0;\"[\"@\"]\"")).formatText(QStringLiteral("x")), QStringLiteral("[x]"));
    QCOMPARE(xlsx::NumberFormat(QStringLiteral("0.00")).formatText(QStringLiteral("x")), QStringLiteral("x"));
    // The 1904 calendar of older workbooks.
    QCOMPARE(xlsx::NumberFormat(QStringLiteral("yyyy-mm-dd")).formatNumber(0, true), QStringLiteral("1904-01-01"));
    // General keeps nine decimals here and keeps the minus sign.
    QCOMPARE(xlsx::FormatGeneral(-0.333333333333), QStringLiteral("-0.333333333"));
}

// Each row is sheet XML, whether hidden rows and columns count, and the copied text expected for
// the used range.
void TestExcel::cellText_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("includeHidden");
    QTest::addColumn<QString>("text");
    // Completes a cell element as a shared-string cell with index i. Rows write `<c r="A1" ` and
    // append this.
    auto s = [](int i) { return QStringLiteral("t=\"s\"><v>%1</v></c>").arg(i); };
    // A1 and D1 with two empty columns between them: the run of tabs folds to one, giving "a\tb".
    QTest::newRow("gap folded") << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" %1<c r=\"D1\" %2</row></sheetData>").arg(s(0), s(1))
                                << true << QStringLiteral("a\tb\r\n");
    // The range is A1:B3, so each row has two columns. B2 alone gives "\ta" and A3 alone gives
    // "b\t", so tabs at the edge of a row are kept.
    QTest::newRow("leading and trailing cells")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" %1<c r=\"B1\" %2</row><row r=\"2\"><c r=\"B2\" %1</row>"
                          "<row r=\"3\"><c r=\"A3\" %2</row></sheetData>").arg(s(0), s(1))
        << true << QStringLiteral("a\tb\r\n\ta\r\nb\t\r\n");
    // The range is B2:C5. Rows 3 and 4 are empty yet still give "\t", so there are four lines.
    QTest::newRow("empty rows inside the range")
        << QStringLiteral("<sheetData><row r=\"2\"><c r=\"B2\" %1</row><row r=\"5\"><c r=\"C5\" %2</row></sheetData>").arg(s(0), s(1))
        << true << QStringLiteral("a\t\r\n\t\r\n\t\r\n\tb\r\n");
    // Numbers go through General, 1/0 booleans become TRUE/FALSE, and error and inline texts
    // appear as stored. A string formula shows its cached result. H1, a formula with no value,
    // leaves an empty cell that folding removes.
    QTest::newRow("values")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\"><v>42</v></c><c r=\"B1\"><v>0.33333333333333331</v></c>"
                          "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"b\"><v>0</v></c><c r=\"E1\" t=\"e\"><v>#DIV/0!</v></c>"
                          "<c r=\"F1\" t=\"inlineStr\"><is><t>inl</t></is></c><c r=\"G1\" t=\"str\"><f>A1&amp;\"\"</f><v>res</v></c>"
                          "<c r=\"H1\"><f>1/0</f></c><c r=\"I1\"><v>-7</v></c></row></sheetData>")
        << true << QStringLiteral("42\t0.333333333\tTRUE\tFALSE\t#DIV/0!\tinl\tres\t-7\r\n");
    // Formats come from the s index. A t="d" ISO date is turned into a serial and formatted like
    // the number 45000 in A1.
    QTest::newRow("number formats")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>45000</v></c><c r=\"B1\" s=\"2\"><v>0.256</v></c>"
                          "<c r=\"C1\" s=\"4\"><v>1234.5</v></c><c r=\"D1\" s=\"3\"><v>7</v></c><c r=\"E1\" s=\"1\" t=\"d\">"
                          "<v>2023-03-15T00:00:00</v></c></row></sheetData>")
        << true << QStringLiteral("3/15/2023\t25.60%\t1,234.50\t7\t3/15/2023\r\n");
    // The runs are joined into "Rich"; the phonetic run adds nothing.
    QTest::newRow("rich text without phonetic guide")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" %1</row></sheetData>").arg(s(2)) << true << QStringLiteral("Rich\r\n");
    // A value holding a line break is wrapped in double quotes, as copied text does.
    QTest::newRow("line break quoted")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" %1<c r=\"B1\" %2</row></sheetData>").arg(s(3), s(0))
        << true << QStringLiteral("\"line1\nline2\"\ta\r\n");
    // The _x0009_ escape becomes a real tab, so the value is quoted too.
    QTest::newRow("escaped tab quoted")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" %1</row></sheetData>").arg(s(4)) << true << QStringLiteral("\"x\ty\"\r\n");
    // Column B and row 2 are hidden. The used range is A1:C3 either way.
    const QString hidden = QStringLiteral("<cols><col min=\"2\" max=\"2\" width=\"9\" hidden=\"1\"/></cols><sheetData>"
                                          "<row r=\"1\"><c r=\"A1\" %1<c r=\"B1\" %2<c r=\"C1\" %1</row>"
                                          "<row r=\"2\" hidden=\"1\"><c r=\"A2\" %2</row><row r=\"3\"><c r=\"B3\" %2</row></sheetData>").arg(s(0), s(1));
    // With hidden cells included, all three columns and rows appear.
    QTest::newRow("hidden cells included") << hidden << true << QStringLiteral("a\tb\ta\r\nb\t\r\n\tb\t\r\n");
    // Left out: row 2 disappears entirely, and column B goes from every row. Row 3 had only B3, so
    // it stays as the empty line "\t".
    QTest::newRow("hidden cells left out") << hidden << false << QStringLiteral("a\ta\r\n\t\r\n");
    QTest::newRow("no cells") << QStringLiteral("<sheetData/>") << true << QString();
    // Cells with a style but no value add no text and no range.
    QTest::newRow("formatted empty cells") << QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/></row></sheetData>")
                                           << true << QString();
    // Without r attributes, cells take the next column and rows the next row.
    QTest::newRow("no references")
        << QStringLiteral("<sheetData><row><c %1<c %2</row><row><c %2</row></sheetData>").arg(s(0), s(1))
        << true << QStringLiteral("a\tb\r\nb\t\r\n");
    // Cells are placed by their reference, not their order in the file: C1 then A1 gives "b\ta".
    QTest::newRow("cells out of order")
        << QStringLiteral("<sheetData><row r=\"1\"><c r=\"C1\" %1<c r=\"A1\" %2</row></sheetData>").arg(s(0), s(1))
        << true << QStringLiteral("b\ta\r\n");
}

// Reads the shared strings and styles, then the same sheet three times: as UTF-8, with a UTF-8
// mark, and as UTF-16 after an FF FE mark. Every reading must give the same text.
void TestExcel::cellText()
{
    QFETCH(QString, sheet);
    QFETCH(bool, includeHidden);
    QFETCH(QString, text);
    QVector<QString> sst;
    QString error;
    QVERIFY(xlsx::ReadSharedStrings(sharedStrings(), sst, &error));
    xlsx::CellStyles st;
    QVERIFY(xlsx::ReadCellStyles(styles(), false, st, &error));
    QString out;
    // QVERIFY2 prints the reader's error message when the reading fails.
    QVERIFY2(xlsx::ReadSheetCellText(worksheet(sheet), sst, st, includeHidden, out, &error), qPrintable(error));
    QCOMPARE(out, text);
    // The same part with a byte-order mark, and in UTF-16.
    QVERIFY(xlsx::ReadSheetCellText("\xEF\xBB\xBF" + worksheet(sheet), sst, st, includeHidden, out, &error));
    QCOMPARE(out, text);
    const QString utf16 = QString::fromUtf8(worksheet(sheet));
    QByteArray wide("\xFF\xFE");
    // Appends the string's UTF-16 code units after the mark, two bytes each.
    wide.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    QVERIFY(xlsx::ReadSheetCellText(wide, sst, st, includeHidden, out, &error));
    QCOMPARE(out, text);
}

// Runs of tabs fold to one. Leading tabs fold to one, tabs at the very end of the text go, and a
// tab before a line break stays.
void TestExcel::tabFolding()
{
    QCOMPARE(xlsx::FoldTabs(QStringLiteral("a\t\t\tb")), QStringLiteral("a\tb"));
    QCOMPARE(xlsx::FoldTabs(QStringLiteral("\t\ta\t\t")), QStringLiteral("\ta"));
    QCOMPARE(xlsx::FoldTabs(QStringLiteral("a\t\r\n\t\t")), QStringLiteral("a\t\r\n"));
}

// off and on name options set to false or true. pieces is the expected sequence of separated
// texts.
void TestExcel::walk_data()
{
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("pieces");
    // Data's cells as copied text.
    const QString cells = QStringLiteral("a\tb\r\n");
    // Comments in cell order. The B1 placeholder gives way to the thread and its reply.
    const QStringList comments{QStringLiteral("Ann:\nnote"), QStringLiteral("t1"), QStringLiteral("t1 reply")};
    // Drawing order: the group's children sit where the group is, and the diagram nodes come last
    // in nesting order.
    const QStringList shapes{QStringLiteral("auto"), QStringLiteral("free"), QStringLiteral("tb"), QStringLiteral("wa"), QStringLiteral("g1"),
                             QStringLiteral("g2"), QStringLiteral("n1"), QStringLiteral("n1a"), QStringLiteral("n2")};
    // Chart title, then axis titles in chart-group order. The group lists axis 10 (Month) before
    // 20 (Amount), while the file has them the other way round.
    const QStringList charts{QStringLiteral("Sales"), QStringLiteral("Month"), QStringLiteral("Amount")};
    const QStringList graph{QStringLiteral("CS"), QStringLiteral("Right")};
    const QString secret = QStringLiteral("secret\r\n");
    // By default, Data's pieces come first, then Graph's, then Secret's. Empty adds nothing.
    QTest::newRow("defaults") << QStringList() << QStringList()
                              << (QStringList{cells} + comments + shapes + charts + graph + QStringList{secret});
    // Each sheet's name follows its cell text. Graph has no cells, so its name comes first, and
    // Empty gives only its name.
    QTest::newRow("sheet titles") << QStringList() << QStringList{QStringLiteral("BoxExcelIncludeSheetTitles")}
                                  << (QStringList{cells, QStringLiteral("Data")} + comments + shapes + charts
                                      + QStringList{QStringLiteral("Graph")} + graph
                                      + QStringList{secret, QStringLiteral("Secret"), QStringLiteral("Empty")});
    // Without plain text, cells disappear on every sheet, and Secret, having only cells, adds
    // nothing.
    QTest::newRow("no plain text") << QStringList{QStringLiteral("BoxExcelIncludePlainText")} << QStringList()
                                   << (comments + shapes + charts + graph);
    // Hidden cells off drops the hidden sheet as a whole, while the visible sheets are unchanged.
    QTest::newRow("no hidden cells") << QStringList{QStringLiteral("BoxExcelIncludeHiddenCells")} << QStringList()
                                     << (QStringList{cells} + comments + shapes + charts + graph);
    QTest::newRow("no comments") << QStringList{QStringLiteral("BoxExcelIncludeComments")} << QStringList()
                                 << (QStringList{cells} + shapes + charts + graph + QStringList{secret});
    // Auto shapes off takes every shape text: text boxes, WordArt, groups and diagram nodes.
    QTest::newRow("no autoshapes: no shape text at all") << QStringList{QStringLiteral("BoxExcelIncludeAutoShapes")} << QStringList()
                                   << (QStringList{cells} + comments + charts + graph + QStringList{secret});
    // The group's children are text boxes, so g1 and g2 leave along with tb.
    QTest::newRow("no text boxes") << QStringList{QStringLiteral("BoxExcelIncludeTextBoxes")} << QStringList()
                                   << (QStringList{cells} + comments
                                       + QStringList{QStringLiteral("auto"), QStringLiteral("free"), QStringLiteral("wa"), QStringLiteral("n1"),
                                                     QStringLiteral("n1a"), QStringLiteral("n2")}
                                       + charts + graph + QStringList{secret});
    // Grouped objects off drops only g1 and g2.
    QTest::newRow("no grouped objects") << QStringList{QStringLiteral("BoxExcelIncludeGrouped")} << QStringList()
                                        << (QStringList{cells} + comments
                                            + QStringList{QStringLiteral("auto"), QStringLiteral("free"), QStringLiteral("tb"), QStringLiteral("wa"),
                                                          QStringLiteral("n1"), QStringLiteral("n1a"), QStringLiteral("n2")}
                                            + charts + graph + QStringList{secret});
    QTest::newRow("no WordArt, no diagrams")
        << QStringList{QStringLiteral("BoxExcelIncludeWordArt"), QStringLiteral("BoxExcelIncludeDiagrams")} << QStringList()
        << (QStringList{cells} + comments
            + QStringList{QStringLiteral("auto"), QStringLiteral("free"), QStringLiteral("tb"), QStringLiteral("g1"), QStringLiteral("g2")}
            + charts + graph + QStringList{secret});
    // Charts off removes the embedded chart and the chart sheet's texts.
    QTest::newRow("no charts") << QStringList{QStringLiteral("BoxExcelIncludeCharts")} << QStringList()
                               << (QStringList{cells} + comments + shapes + QStringList{secret});
    // Only titles go: the axis titles Month, Amount and Right stay.
    QTest::newRow("no chart titles") << QStringList{QStringLiteral("BoxExcelIncludeChartTitles")} << QStringList()
                                     << (QStringList{cells} + comments + shapes
                                         + QStringList{QStringLiteral("Month"), QStringLiteral("Amount"), QStringLiteral("Right"), secret});
    // Only axis titles go: the chart titles Sales and CS stay.
    QTest::newRow("no axis titles") << QStringList{QStringLiteral("BoxExcelIncludeChartAxis")} << QStringList()
                                    << (QStringList{cells} + comments + shapes
                                        + QStringList{QStringLiteral("Sales"), QStringLiteral("CS"), secret});
}

// Opens the workbook from bytes, sets the row's options and compares the separated pieces.
void TestExcel::walk()
{
    QFETCH(QStringList, off);
    QFETCH(QStringList, on);
    QFETCH(QStringList, pieces);
    ExcelWorkbook book;
    QString error;
    QVERIFY2(book.openData(fullBook(), &error), qPrintable(error));
    BatchContext ctx;
    // options.set must return true, so a misspelt option name fails the row instead of being
    // ignored.
    for (const QString& name : off)
        QVERIFY(ctx.options.set(name, false));
    for (const QString& name : on)
        QVERIFY(ctx.options.set(name, true));
    QString res;
    int usefull = 0;
    QVERIFY2(GetExcelContent(book, res, usefull, ctx, &error), qPrintable(error));
    // The result begins with a separator, so the first element after splitting is empty and is
    // dropped.
    QCOMPARE(res.split(sep()).mid(1), pieces);
    // The expected count is twice the number of pieces.
    QCOMPARE(usefull, 2 * int(pieces.size()));
}

// The first five host messages must come in this order.
void TestExcel::progressMessages()
{
    ExcelWorkbook book;
    QVERIFY(book.openData(fullBook()));
    RecordingHost host;
    BatchContext ctx;
    ctx.host = &host;
    QString res;
    int usefull = 0;
    QVERIFY(GetExcelContent(book, res, usefull, ctx));
    QCOMPARE(host.messages.mid(0, 5), (QStringList{QStringLiteral("Parsing plaint text..."), QStringLiteral("Parsing grouped object..."),
                                                   QStringLiteral("Parsing comments..."), QStringLiteral("Parsing shapes..."),
                                                   QStringLiteral("Parsing charts...")}));
    // Automation runs show nothing.
    host.messages.clear();
    // With OleProcessing set, the same walk sends no messages.
    ctx.OleProcessing = true;
    QVERIFY(GetExcelContent(book, res, usefull, ctx));
    QVERIFY(host.messages.isEmpty());
}

// Runs whole .XLSX packages through the registered extractor and checks text, the failure flag and
// what the host was told.
void TestExcel::failures()
{
    QTemporaryDir dir;
    RecordingHost host;
    // The reader that the extension lookup gives for .XLSX.
    IOfficeExtractor* reader = officeExtractorFor(OfficeFamily::Excel, QStringLiteral(".XLSX"));
    QVERIFY(reader);
    // QVERIFY inside the lambda returns from the lambda only. QtTest still records the failure.
    auto run = [&](const QByteArray& bytes, QString& res, BatchContext& ctx) {
        QVERIFY(extractPackage(reader, dir.path(), QStringLiteral("book.xlsx"), bytes, res, ctx, host));
    };
    QString res;
    {
        BatchContext ctx;
        // Bytes that are no valid package: no text, a failure, and one error reported to the host.
        run(QByteArray("PK\x03\x04 not really a zip"), res, ctx);
        QVERIFY(res.isEmpty());
        QVERIFY(ctx.ExtractionFailed);
        QCOMPARE(host.errors.size(), 1);
        QCOMPARE(host.errors.first(), QStringLiteral("Cannot open Excel document!"));
    }
    {
        // A damaged second sheet ends the walk; the first sheet's text stays.
        Book b;
        b.addWorksheet(QStringLiteral("One"), worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>")));
        // The second sheet's XML is unclosed. Only sheet One's text is kept, and the error is left
        // pending in the context, not sent to the host.
        b.addWorksheet(QStringLiteral("Two"), QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>"));
        b.addWorksheet(QStringLiteral("Three"), worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row></sheetData>")));
        BatchContext ctx;
        run(b.zip(), res, ctx);
        QCOMPARE(res, joined({QStringLiteral("a\r\n")}));
        QVERIFY(ctx.ExtractionFailed);
        QCOMPARE(ctx.PendingErrorText, QStringLiteral("Cannot open Excel document!"));
    }
    {
        // A damaged comments part ends only the comments; a damaged drawing ends the walk.
        const QByteArray cells = worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>"));
        Book commentsBroken;
        commentsBroken.addWorksheet(QStringLiteral("One"), cells, {{"rIdCm", "comments", "../comments1.xml"}});
        commentsBroken.addWorksheet(QStringLiteral("Two"), cells);
        // An unclosed comments part: both sheets still give their cells, and the run does not
        // fail.
        commentsBroken.parts << qMakePair(QStringLiteral("xl/comments1.xml"), QByteArray("<comments><commentList>"));
        BatchContext ctx;
        run(commentsBroken.zip(), res, ctx);
        QCOMPARE(res, joined({QStringLiteral("a\r\n"), QStringLiteral("a\r\n")}));
        QVERIFY(!ctx.ExtractionFailed);

        Book drawingBroken;
        drawingBroken.addWorksheet(QStringLiteral("One"), cells, {{"rIdDr", "drawing", "../drawings/drawing1.xml"}});
        drawingBroken.addWorksheet(QStringLiteral("Two"), cells);
        // An unclosed drawing on sheet One: its cells are kept, sheet Two is never read, and the
        // run fails.
        drawingBroken.parts << qMakePair(QStringLiteral("xl/drawings/drawing1.xml"), QByteArray("<xdr:wsDr"));
        BatchContext ctx2;
        run(drawingBroken.zip(), res, ctx2);
        QCOMPARE(res, joined({QStringLiteral("a\r\n")}));
        QVERIFY(ctx2.ExtractionFailed);
    }
    {
        // Cells beyond the sheet's limits are damage of their own: left out (no memory filled
        // for them) and named; the rest of the sheet counts.
        Book b;
        // Row 99999999999 and column XFE lie past the last row and column of a sheet. Those two
        // cells are dropped and counted in one notice. A1 and B2 still form the range A1:B2.
        b.addWorksheet(QStringLiteral("One"), worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                                       "<row r=\"99999999999\"><c r=\"A99999999999\"><v>2</v></c></row>"
                                                                       "<row r=\"2\"><c r=\"XFE2\"><v>3</v></c><c r=\"B2\"><v>4</v></c></row>"
                                                                       "</sheetData>")));
        BatchContext ctx;
        run(b.zip(), res, ctx);
        QVERIFY(!ctx.ExtractionFailed);
        QCOMPARE(res, sep() + QStringLiteral("1\t\r\n\t4\r\n"));
        QCOMPARE(host.notices, QStringList{QStringLiteral("Sheet \"One\": 2 cells with row or column numbers beyond the sheet's limits are not counted.")});
    }
    {
        // Damaged cell styles cost the number formats only: numbers show as General, and said so.
        Book b;
        // Style 2 would show 0.5 as 50.00%. With the styles unreadable it shows as General, 0.5,
        // and the shared string still reads "a".
        b.addWorksheet(QStringLiteral("One"), worksheet(QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" s=\"2\"><v>0.5</v></c>"
                                                                       "<c r=\"B1\" t=\"s\"><v>0</v></c></row></sheetData>")));
        BatchContext ctx;
        // A copy of the Book: zip() works on copies, so b is not altered.
        Book broken = b;
        broken.brokenStyles = true;
        run(broken.zip(), res, ctx);
        QVERIFY(!ctx.ExtractionFailed);
        QCOMPARE(res, sep() + QStringLiteral("0.5\ta\r\n"));
        QCOMPARE(host.notices.size(), 1);
        QVERIFY2(host.notices.first().startsWith(QStringLiteral("The cell styles are damaged")), qPrintable(host.notices.first()));
    }
    {
        // A part that states a size beyond the limit, or inflates past what it states, is refused
        // before it fills memory.
        Book b;
        // 5000 rows make the sheet part large enough for both stated sizes to differ from the real
        // one.
        b.addWorksheet(QStringLiteral("One"), worksheet(QStringLiteral("<sheetData>%1</sheetData>")
                                                             .arg(QStringLiteral("<row><c><v>1</v></c></row>").repeated(5000))));
        // One stated size is far past the limit. The other, 100, is smaller than the part really
        // inflates to. Both must be refused, with a detail that names the size limit.
        for (const quint32 size : {0xFFFFFFF0u, 100u}) {
            BatchContext ctx;
            run(withStatedSize(b.zip(), "xl/worksheets/sheet1.xml", size), res, ctx);
            QVERIFY(res.isEmpty());
            QVERIFY(ctx.ExtractionFailed);
            QVERIFY2(host.details.value(0).contains(QStringLiteral("size limit")), qPrintable(host.details.value(0)));
        }
    }
    {
        // A package of another kind is no workbook; under automation nothing is reported.
        BatchContext ctx;
        // A package whose main part is a word document: no text, no error and no failure, even
        // though OleProcessing is set.
        ctx.OleProcessing = true;
        run(zipParts({{QStringLiteral("_rels/.rels"), rels({{"rId1", "officeDocument", "word/document.xml"}})},
                      {QStringLiteral("word/document.xml"), QByteArray("<w:document xmlns:w=\"x\"/>")}}),
            res, ctx);
        QVERIFY(res.isEmpty());
        QVERIFY(host.errors.isEmpty());
        QVERIFY(!ctx.ExtractionFailed);
    }
    {
        // A cancelled batch keeps what was read.
        std::atomic_bool cancel{true};
        BatchContext ctx;
        ctx.cancel = &cancel;
        run(fullBook(), res, ctx);
        QVERIFY(res.isEmpty());
        QVERIFY(!ctx.ExtractionFailed);
    }
}

// Each OOXML workbook extension has a reader. The binary ones have another reader, distinct from
// the .XLSX one.
void TestExcel::registration()
{
    for (const char* ext : {".XLSX", ".XLSM", ".XLTX", ".XLTM"})
        QVERIFY(officeExtractorFor(OfficeFamily::Excel, QLatin1String(ext)));
    // The binary formats are converted by LibreOffice first: a reader of their own.
    IOfficeExtractor* native = officeExtractorFor(OfficeFamily::Excel, QStringLiteral(".XLSX"));
    for (const char* ext : {".XLS", ".XLT", ".XLSB"}) {
        IOfficeExtractor* legacy = officeExtractorFor(OfficeFamily::Excel, QLatin1String(ext));
        QVERIFY(legacy && legacy != native);
    }
    // .XLW gets no reader at all.
    QVERIFY(!officeExtractorFor(OfficeFamily::Excel, QStringLiteral(".XLW")));
}

// A main without a GUI application, running TestExcel.
QTEST_GUILESS_MAIN(TestExcel)
#include "tst_excel.moc"
