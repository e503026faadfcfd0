// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over a Word document: which pieces come, in which order, under which options;
// sections and their headers and footers; groups, diagrams, embedded objects; statistics.

#include "WordTestSupport.h"
#include "extraction/office/word/WordExtractor.h"
#include "settings/Paths.h"

#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {

// A complete DATE field in the run form: begin, instruction, separate, displayed result, end. Only
// the displayed result reaches the text, as kBody shows, and the "exclude fields" row checks that
// the result is removed.
const QString kFieldCode = QStringLiteral(
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1.2.2024</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");

// A document with one of everything the walk takes.
DocxBuilder fullDocument()
{
    // Shapes in the first body paragraph, in the order their pieces appear in allPieces: a
    // floating text box, VML WordArt, a wordprocessingShape with text that is not a text box, a
    // diagram by relationship rIdDgm, a group of two text boxes, and a chart by rIdCht. The "text
    // boxes" row leaves "Shape text" in place, so that shape counts as an autoshape.
    const QString shapes = textBoxDrawing({QStringLiteral("Floating box")}) + vmlWordArt(QStringLiteral("Art"))
        + drawing(graphic(QStringLiteral("wordprocessingShape"), wsp({QStringLiteral("Shape text")}, false)))
        + diagramDrawing(QStringLiteral("rIdDgm"))
        + groupDrawing(wsp({QStringLiteral("G1")}) + wsp({QStringLiteral("G2")}))
        + drawing(QStringLiteral(
            "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
            "<c:chart r:id=\"rIdCht\"/></a:graphicData></a:graphic>"));
    // The second paragraph holds only an inline text box. kBody shows that paragraph as \x01 plus
    // a paragraph mark. sectionEnd closes section one with first, default and even headers, a
    // default footer and titlePg. "End of one." is then followed by \x0c, not \r. The final sectPr
    // gives section two only its own default header.
    const QString body = praw(run(QStringLiteral("Body text. ")) + kFieldCode + shapes)
        + praw(textBoxDrawing({QStringLiteral("Inline box")}, false))
        + sectionEnd(QStringLiteral("End of one."),
                     headerRef(QStringLiteral("first"), QStringLiteral("rIdH1f")) + headerRef(QStringLiteral("default"), QStringLiteral("rIdH1"))
                         + headerRef(QStringLiteral("even"), QStringLiteral("rIdH1e")) + footerRef(QStringLiteral("default"), QStringLiteral("rIdF1"))
                         + QStringLiteral("<w:titlePg/>"))
        + para(QStringLiteral("Two.")) + sectPr(headerRef(QStringLiteral("default"), QStringLiteral("rIdH2")));
    // Every relationship id used by a headerRef, footerRef or drawing in the body must be
    // registered here, or the reference has no part to read.
    DocxBuilder b(body);
    // The rIdH2 header mixes a run, a PAGE simple field with the result "7" and a text box. The
    // diagram's three entries come out as Node A, Node A1, Node B, so the third entry follows the
    // first. The chart yields its title and its category-axis title. The glossary entry never
    // appears in allPieces. The app values are not checked by options().
    b.header(QStringLiteral("rIdH1f"), QStringLiteral("header1f.xml"), para(QStringLiteral("H1 first")))
        .header(QStringLiteral("rIdH1"), QStringLiteral("header1.xml"), para(QStringLiteral("H1 primary")))
        .header(QStringLiteral("rIdH1e"), QStringLiteral("header1e.xml"), para(QStringLiteral("H1 even")))
        .footer(QStringLiteral("rIdF1"), QStringLiteral("footer1.xml"), para(QStringLiteral("F1 primary")))
        .header(QStringLiteral("rIdH2"), QStringLiteral("header2.xml"),
                praw(run(QStringLiteral("H2 primary "))
                     + QStringLiteral("<w:fldSimple w:instr=\" PAGE \">%1</w:fldSimple>").arg(run(QStringLiteral("7")))
                     + textBoxDrawing({QStringLiteral("Header box")})))
        .settings(QStringLiteral("<w:evenAndOddHeaders/>"))
        .footnotes(QStringLiteral("<w:footnote w:id=\"1\">%1</w:footnote>").arg(para(QStringLiteral("Foot."))))
        .endnotes(QStringLiteral("<w:endnote w:id=\"1\">%1</w:endnote>").arg(para(QStringLiteral("End."))))
        .comments(QStringLiteral("<w:comment w:id=\"0\">%1</w:comment>").arg(para(QStringLiteral("Remark."))))
        .part(QStringLiteral("rIdDgm"), QStringLiteral("diagramData"), QStringLiteral("diagrams/data1.xml"),
              diagramData({{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Node A")},
                           {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("Node B")},
                           {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Node A1")}}))
        .part(QStringLiteral("rIdCht"), QStringLiteral("chart"), QStringLiteral("charts/chart1.xml"),
              QByteArrayLiteral(
                  "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                  "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title><c:tx><c:rich>"
                  "<a:bodyPr/><a:p><a:r><a:t>Sales chart</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea>"
                  "<c:barChart><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/>"
                  "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Months</a:t></a:r></a:p></c:rich></c:tx></c:title>"
                  "</c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>"))
        // Building blocks (AutoText) are no document text.
        .rootPart(
            QStringLiteral("rIdGl"), QStringLiteral("glossaryDocument"), QStringLiteral("glossary/document.xml"),
            QStringLiteral("glossaryDocument"),
            QStringLiteral("<w:docParts><w:docPart><w:docPartPr><w:name "
                           "w:val=\"Sig\"/></w:docPartPr><w:docPartBody>%1</w:docPartBody></w:docPart></w:docParts>")
                .arg(para(QStringLiteral("AutoText entry"))))
        .app(QStringLiteral("<Pages>2</Pages><Words>11</Words><Characters>60</Characters><Lines>4</Lines>"
                            "<Paragraphs>3</Paragraphs><CharactersWithSpaces>70</CharactersWithSpaces>"));
    return b;
}

// The expected main story. Fields keep their displayed result, and the section break shows as \x0c
// rather than a paragraph mark.
const QString kBody = QStringLiteral("Body text. 1.2.2024\r\x01\rEnd of one.\x0cTwo.\r");

// The full expected order under default options. First the body. Then per section its headers
// (first, default, even) and footers, with a header's text box ahead of the header's own text.
// Then footnotes, endnotes and comments, then body shapes in document order, and the inline box
// last. Pieces from paragraphs end in \r; notes, WordArt, diagram nodes and chart titles do not.
QStringList allPieces()
{
    return {kBody,
            QStringLiteral("H1 first\r"),
            QStringLiteral("H1 primary\r"),
            QStringLiteral("H1 even\r"),
            QStringLiteral("F1 primary\r"),
            QStringLiteral("Header box\r"),
            QStringLiteral("H2 primary 7\r"),
            QStringLiteral("Foot."),
            QStringLiteral("End."),
            QStringLiteral("Remark."),
            QStringLiteral("Floating box\r"),
            QStringLiteral("Art"),
            QStringLiteral("Shape text\r"),
            QStringLiteral("Node A"),
            QStringLiteral("Node A1"),
            QStringLiteral("Node B"),
            QStringLiteral("G1\r"),
            QStringLiteral("G2\r"),
            QStringLiteral("Sales chart"),
            QStringLiteral("Months"),
            QStringLiteral("Inline box\r")};
}

// Switches all eleven Word include options at once. It leaves BoxWordExcludeFields and the Excel
// chart options as they are.
void setAll(BatchContext& ctx, bool on)
{
    for (const char* o : {"BoxWordIncludePlainText", "BoxWordIncludeTextBoxes", "BoxWordIncludeWordArt", "BoxWordIncludeAutoShapes",
                          "BoxWordIncludeComments", "BoxWordIncludeFootnotes", "BoxWordIncludeEndnotes", "BoxWordIncludeDiagrams",
                          "BoxWordIncludeGrouped", "BoxWordIncludeHeaders", "BoxWordIncludeFooters"})
        ctx.options.set(QString::fromLatin1(o), on);
}

} // namespace

// QtTest runs these slots in declaration order, after initTestCase.
class TestWordContent : public QObject {
    Q_OBJECT
private slots:
    // A fixed C locale for the whole run, so anything locale-dependent reads and prints the same
    // on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void options_data();
    void options();
    void progressMessages();
    void loneCarriageReturn();
    void sections_data();
    void sections();
    void groups_data();
    void groups();
    void embeddedObjects_data();
    void embeddedObjects();
    void statistics_data();
    void statistics();
    void registration();
};

// Each row changes one option from its default and expects allPieces minus exactly the pieces that
// option governs. Everything else must keep its order.
void TestWordContent::options_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QStringList>("expected");

    // Uses removeAll, so a piece that occurs more than once would be dropped at every occurrence.
    auto without = [](const QStringList& drop) {
        QStringList l = allPieces();
        for (const QString& d : drop)
            l.removeAll(d);
        return l;
    };
    // An empty option name means options() sets nothing, so this row checks the defaults.
    QTest::newRow("defaults") << QString() << true << allPieces();
    QTest::newRow("plain text") << "BoxWordIncludePlainText" << false << without({kBody});
    // Text boxes off removes boxes in the body, in the header, inside the group and the inline
    // box. So the grouped G1 and G2 are text boxes for this option.
    QTest::newRow("text boxes") << "BoxWordIncludeTextBoxes" << false
                                << without({QStringLiteral("Floating box\r"), QStringLiteral("Header box\r"), QStringLiteral("G1\r"), QStringLiteral("G2\r"), QStringLiteral("Inline box\r")});
    QTest::newRow("WordArt") << "BoxWordIncludeWordArt" << false << without({QStringLiteral("Art")});
    QTest::newRow("autoshapes") << "BoxWordIncludeAutoShapes" << false << without({QStringLiteral("Shape text\r")});
    QTest::newRow("comments") << "BoxWordIncludeComments" << false << without({QStringLiteral("Remark.")});
    QTest::newRow("footnotes") << "BoxWordIncludeFootnotes" << false << without({QStringLiteral("Foot.")});
    QTest::newRow("endnotes") << "BoxWordIncludeEndnotes" << false << without({QStringLiteral("End.")});
    // Fields of the document are those of its main story: the header keeps its page number.
    QStringList noFields = allPieces();
    // Only the main story's field result goes. "H2 primary 7" stays in noFields because the
    // header's PAGE field is not affected.
    noFields[0] = QStringLiteral("Body text. \r\x01\rEnd of one.\x0cTwo.\r");
    // This option is an exclusion, so the row sets it to true rather than false.
    QTest::newRow("exclude fields") << "BoxWordExcludeFields" << true << noFields;
    QTest::newRow("diagrams") << "BoxWordIncludeDiagrams" << false << without({QStringLiteral("Node A"), QStringLiteral("Node A1"), QStringLiteral("Node B")});
    QTest::newRow("grouped objects") << "BoxWordIncludeGrouped" << false << without({QStringLiteral("G1\r"), QStringLiteral("G2\r")});
    QTest::newRow("headers") << "BoxWordIncludeHeaders" << false
                             << without({QStringLiteral("H1 first\r"), QStringLiteral("H1 primary\r"), QStringLiteral("H1 even\r"), QStringLiteral("Header box\r"), QStringLiteral("H2 primary 7\r")});
    QTest::newRow("footers") << "BoxWordIncludeFooters" << false << without({QStringLiteral("F1 primary\r")});
    // Charts under the chart options of the Excel page.
    QTest::newRow("charts") << "BoxExcelIncludeCharts" << false
                            << without({QStringLiteral("Sales chart"), QStringLiteral("Months")});
    QTest::newRow("chart axes") << "BoxExcelIncludeChartAxis" << false << without({QStringLiteral("Months")});
}

// set() returning true means the option name is known. A misspelt row fails here instead of
// silently testing defaults.
void TestWordContent::options()
{
    QFETCH(QString, option);
    QFETCH(bool, value);
    QFETCH(QStringList, expected);
    WordRun r;
    if (!option.isEmpty())
        QVERIFY(r.ctx.options.set(option, value));
    extractPackage(fullDocument().zip(), r);
    QVERIFY(r.host.errors.isEmpty());
    QVERIFY(r.wellFormed);
    QCOMPARE(r.pieces, expected);
    // Each piece adds exactly 2 to usefullChars. For example, the 21 default pieces give 42.
    QCOMPARE(r.usefullChars, 2 * int(expected.size()));
}

// removeDuplicates keeps the first occurrence of each message. The comparison therefore checks the
// order in which each phase first reports, whatever it repeats.
void TestWordContent::progressMessages()
{
    WordRun r;
    r.ctx.options.set(QStringLiteral("BoxWordExcludeFields"), true);
    extractPackage(fullDocument().zip(), r);
    r.host.messages.removeDuplicates();
    QCOMPARE(r.host.messages, (QStringList{QStringLiteral("Parsing fields..."), QStringLiteral("Parsing plain text..."),
                                           QStringLiteral("Parsing headers/footers..."), QStringLiteral("Parsing shapes..."),
                                           QStringLiteral("Parsing footnotes..."), QStringLiteral("Parsing endnotes..."),
                                           QStringLiteral("Parsing comments..."), QStringLiteral("Parsing inline shapes...")}));
    // Serving an automation client: no progress at all.
    WordRun quiet;
    // Automation processing must suppress every progress message yet return exactly the same
    // pieces as a normal run.
    quiet.ctx.OleProcessing = true;
    extractPackage(fullDocument().zip(), quiet);
    QVERIFY(quiet.host.messages.isEmpty());
    QCOMPARE(quiet.pieces, allPieces());
}

// Checks that empty content adds no piece. The one exception is an empty header, whose paragraph
// mark still yields a piece.
void TestWordContent::loneCarriageReturn()
{
    // An empty body with only "Plain text": nothing at all.
    WordRun onlyBody;
    // Everything off, then only plain text on, so the empty body paragraph is the only thing that
    // could produce output.
    setAll(onlyBody.ctx, false);
    onlyBody.ctx.options.set(QStringLiteral("BoxWordIncludePlainText"), true);
    extractPackage(DocxBuilder(para(QString())).zip(), onlyBody);
    // An empty paragraph gives an empty result, not a lone "\r", so nothing is counted.
    QCOMPARE(onlyBody.res, QString());
    QCOMPARE(onlyBody.usefullChars, 0);

    // An empty header still counts its mark; an empty text box, shape or diagram node does not.
    WordRun r;
    // An empty text box, an empty non-box shape and a diagram in one paragraph, plus a default
    // header reference whose part holds one empty paragraph.
    const QString body = praw(textBoxDrawing({QString()}) + drawing(graphic(QStringLiteral("wordprocessingShape"), wsp({QString()}, false)))
                              + diagramDrawing(QStringLiteral("rIdDgm")))
        + sectPr(headerRef(QStringLiteral("default"), QStringLiteral("rIdH")));
    // The diagram data has a document point and one node connected to it. That node's text is two
    // empty paragraphs, so the diagram contributes nothing.
    extractPackage(DocxBuilder(body)
                       .header(QStringLiteral("rIdH"), QStringLiteral("header1.xml"), para(QString()))
                       .part(QStringLiteral("rIdDgm"), QStringLiteral("diagramData"), QStringLiteral("diagrams/data1.xml"),
                             QByteArrayLiteral("<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
                                               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dgm:ptLst>"
                                               "<dgm:pt modelId=\"0\" type=\"doc\"/><dgm:pt modelId=\"1\"><dgm:t><a:p/><a:p/></dgm:t></dgm:pt>"
                                               "</dgm:ptLst><dgm:cxnLst><dgm:cxn modelId=\"9\" srcId=\"0\" destId=\"1\" srcOrd=\"0\"/></dgm:cxnLst></dgm:dataModel>"))
                       .zip(),
                   r);
    // Only the empty header's mark survives: one piece, which gives 2 useful characters.
    QCOMPARE(r.pieces, QStringList{QStringLiteral("\r")});
    QCOMPARE(r.usefullChars, 2);
}

// Headers A, B and C come from rIdA, rIdB and rIdC, footer D from rIdD. Plain text is off in
// sections(), so only header and footer pieces are compared.
void TestWordContent::sections_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");

    const QString h1 = headerRef(QStringLiteral("default"), QStringLiteral("rIdA"));
    const QString first = headerRef(QStringLiteral("first"), QStringLiteral("rIdB"));
    const QString even = headerRef(QStringLiteral("even"), QStringLiteral("rIdC"));
    const QString f1 = footerRef(QStringLiteral("default"), QStringLiteral("rIdD"));
    const QString A = QStringLiteral("A\r"), B = QStringLiteral("B\r"), C = QStringLiteral("C\r"), D = QStringLiteral("D\r");

    // A section with no references of its own shows the previous section's header, but the header
    // is emitted only once.
    QTest::newRow("second section linked to the first") << sectionEnd(QStringLiteral("x"), h1) + sectPr(QString()) << QString() << QStringList{A};
    // When each section references the same part itself, the part is emitted once per section.
    QTest::newRow("both sections with their own reference") << sectionEnd(QStringLiteral("x"), h1) + sectPr(h1) << QString() << QStringList{A, A};
    // Without titlePg the first-page header is ignored.
    QTest::newRow("first page needs titlePg") << sectPr(first + h1) << QString() << QStringList{A};
    // With titlePg the first-page header comes before the default one, although its reference is
    // listed second.
    QTest::newRow("first page with titlePg comes first") << sectPr(h1 + first + QStringLiteral("<w:titlePg/>")) << QString() << QStringList{B, A};
    // titlePg with w:val="0" counts as off, so B is dropped just as if titlePg were absent.
    QTest::newRow("titlePg switched off") << sectPr(h1 + first + QStringLiteral("<w:titlePg w:val=\"0\"/>")) << QString() << QStringList{A};
    // The even header needs evenAndOddHeaders in settings. With it, C follows the default header.
    QTest::newRow("even pages need the setting") << sectPr(even + h1) << QString() << QStringList{A};
    QTest::newRow("even pages with the setting") << sectPr(even + h1) << QStringLiteral("<w:evenAndOddHeaders/>") << QStringList{A, C};
    // Section one gives its header A, then its footer D. Section two gives its own first-page
    // header B and its own footer D again. The inherited A is not repeated.
    QTest::newRow("headers, then footers, per section")
        << sectionEnd(QStringLiteral("x"), f1 + h1) + sectPr(f1 + first + QStringLiteral("<w:titlePg/>")) << QString() << QStringList{A, D, B, D};
    // rIdMissing is registered with empty content. Its header is skipped, the footer still comes,
    // and no error is raised.
    QTest::newRow("reference without a part does not exist")
        << sectPr(headerRef(QStringLiteral("default"), QStringLiteral("rIdMissing")) + f1) << QString() << QStringList{D};
    // The unterminated bad.xml ends section one entirely, so its footer D is lost too. Section two
    // is read normally, and no error is reported.
    QTest::newRow("damaged header skips the rest of its section")
        << sectionEnd(QStringLiteral("x"), headerRef(QStringLiteral("default"), QStringLiteral("rIdBad")) + f1) + sectPr(h1 + f1) << QString()
        << QStringList{A, D};
    // Word shows an inherited first-page header on the first section that has a title page.
    QTest::newRow("first-page header shown only by a later section")
        << sectionEnd(QStringLiteral("x"), first + h1) + sectPr(QStringLiteral("<w:titlePg/>")) << QString() << QStringList{A, B};
    // Section one defines a first-page header without titlePg; two later sections switch titlePg
    // on and inherit it. B is expected only once.
    QTest::newRow("inherited first-page header counted once")
        << sectionEnd(QStringLiteral("x"), first) + sectionEnd(QStringLiteral("y"), QStringLiteral("<w:titlePg/>"))
               + sectPr(QStringLiteral("<w:titlePg/>"))
        << QString() << QStringList{B};
    // A section break wrapped in a content control still ends a section with its own header.
    QTest::newRow("section inside a content control")
        << QStringLiteral("<w:sdt><w:sdtContent>%1</w:sdtContent></w:sdt>").arg(sectionEnd(QStringLiteral("x"), h1)) + sectPr(first + QStringLiteral("<w:titlePg/>"))
        << QString() << QStringList{A, B};
}

// The part names are fixed for every row. Rows choose which ones to reference.
void TestWordContent::sections()
{
    QFETCH(QString, body);
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    DocxBuilder b(body);
    b.header(QStringLiteral("rIdA"), QStringLiteral("a.xml"), para(QStringLiteral("A")))
        .header(QStringLiteral("rIdB"), QStringLiteral("b.xml"), para(QStringLiteral("B")))
        .header(QStringLiteral("rIdC"), QStringLiteral("c.xml"), para(QStringLiteral("C")))
        .footer(QStringLiteral("rIdD"), QStringLiteral("d.xml"), para(QStringLiteral("D")))
        .part(QStringLiteral("rIdMissing"), QStringLiteral("header"), QStringLiteral("missing.xml"), QByteArray())
        .part(QStringLiteral("rIdBad"), QStringLiteral("header"), QStringLiteral("bad.xml"), QByteArrayLiteral("<w:hdr><w:p>"));
    // Settings are added only when a row gives them, so most rows have no evenAndOddHeaders.
    if (!settings.isEmpty())
        b.settings(settings);
    WordRun r;
    r.ctx.options.set(QStringLiteral("BoxWordIncludePlainText"), false);
    extractPackage(b.zip(), r);
    QCOMPARE(r.pieces, expected);
    QVERIFY(r.host.errors.isEmpty());
}

// Plain text is off in groups(), so only shape pieces are compared. The grouped column drives
// BoxWordIncludeGrouped.
void TestWordContent::groups_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QStringList>("expected");

    const QString three = groupDrawing(wsp({QStringLiteral("one")}) + wsp({QStringLiteral("two")}) + wsp({QStringLiteral("three")}));
    const QStringList pieces{QStringLiteral("one\r"), QStringLiteral("two\r"), QStringLiteral("three\r")};
    // A floating group yields one piece per text box in member order. With grouped off, none of
    // them appear.
    QTest::newRow("three text boxes, grouped on") << praw(three) << true << pieces;
    QTest::newRow("three text boxes, grouped off") << praw(three) << false << QStringList();
    // An inline group also comes under the grouped option.
    QTest::newRow("inline group") << praw(groupDrawing(wsp({QStringLiteral("one")}) + wsp({QStringLiteral("two")}), false)) << true
                                  << QStringList{QStringLiteral("one\r"), QStringLiteral("two\r")};
    // Nested groups are walked in order. The nested picture adds nothing. From the
    // AlternateContent only the Choice is read, so "c fallback" never appears.
    const QString nested = groupDrawing(wsp({QStringLiteral("a")})
                                        + QStringLiteral("<wpg:grpSp><wpg:grpSpPr/>%1<pic:pic/></wpg:grpSp>").arg(wsp({QStringLiteral("b")}))
                                        + QStringLiteral("<mc:AlternateContent><mc:Choice Requires=\"wps\">%1</mc:Choice><mc:Fallback>%2</mc:Fallback></mc:AlternateContent>")
                                              .arg(wsp({QStringLiteral("c")}), wsp({QStringLiteral("c fallback")})));
    QTest::newRow("nested group in order") << praw(nested) << true << QStringList{QStringLiteral("a\r"), QStringLiteral("b\r"), QStringLiteral("c\r")};
    // Text boxes on a drawing canvas are picked up under these options.
    QTest::newRow("drawing canvas") << praw(drawing(graphic(QStringLiteral("wordprocessingCanvas"), QStringLiteral("<wpc:wpc><wpc:bg/>%1</wpc:wpc>").arg(wsp({QStringLiteral("on canvas")})))))
                                    << true << QStringList{QStringLiteral("on canvas\r")};
    // A VML group holding a rectangle with a text box, a text-box shape and a text-path shape. The
    // text path comes out as "art" without a paragraph mark.
    const QString vmlGroup = QStringLiteral("<w:r><w:pict><v:group style=\"position:absolute\"><v:rect><v:textbox>%1</v:textbox></v:rect>"
                                            "<v:shape type=\"#_x0000_t202\"><v:textbox>%2</v:textbox></v:shape><v:shape><v:textpath string=\"art\"/></v:shape></v:group></w:pict></w:r>")
                                 .arg(txbx({QStringLiteral("rect")}), txbx({QStringLiteral("box")}));
    QTest::newRow("VML group") << praw(vmlGroup) << true << QStringList{QStringLiteral("rect\r"), QStringLiteral("box\r"), QStringLiteral("art")};
    // Grouped off also drops the WordArt text path that sits inside the group.
    QTest::newRow("VML group, grouped off") << praw(vmlGroup) << false << QStringList();
    // A text box drawn inside a text box shows, and counts after the boxes of the body.
    const auto boxHolding = [](const QString& blocks) {
        return drawing(graphic(QStringLiteral("wordprocessingShape"),
                               QStringLiteral("<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr/><wps:txbx><w:txbxContent>%1"
                                              "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>").arg(blocks)));
    };
    // The outer box's own text comes first, then the next body box. The inner box comes last,
    // after all boxes of the body.
    QTest::newRow("text box in a text box")
        << praw(boxHolding(praw(run(QStringLiteral("outer")) + boxHolding(para(QStringLiteral("inner"))))) + textBoxDrawing({QStringLiteral("next")}))
        << true << QStringList{QStringLiteral("outer\r"), QStringLiteral("next\r"), QStringLiteral("inner\r")};
    // 2000 levels of nested group, each with its own opening and closing tag. The text at the
    // bottom must still be found.
    QTest::newRow("deep nesting")
        << praw(groupDrawing(QString(QStringLiteral("<wpg:grpSp>")).repeated(2000) + wsp({QStringLiteral("deep")}) + QString(QStringLiteral("</wpg:grpSp>")).repeated(2000)))
        << true << QStringList{QStringLiteral("deep\r")};
}

void TestWordContent::groups()
{
    QFETCH(QString, body);
    QFETCH(bool, grouped);
    QFETCH(QStringList, expected);
    WordRun r;
    r.ctx.options.set(QStringLiteral("BoxWordIncludePlainText"), false);
    r.ctx.options.set(QStringLiteral("BoxWordIncludeGrouped"), grouped);
    extractPackage(DocxBuilder(body).zip(), r);
    QCOMPARE(r.pieces, expected);
}

// The warnings column is the expected number of host notices, not the number of objects.
void TestWordContent::embeddedObjects_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("oleProcessing");
    QTest::addColumn<int>("warnings");

    // Two inline objects produce a single warning, not one per object.
    QTest::newRow("two inline objects: one warning") << praw(oleObject() + oleObject(true)) << false << 1;
    // A floating and an inline object fall into separate collections, so each gets its own
    // warning.
    QTest::newRow("floating and inline: one per collection")
        << praw(oleObject() + QStringLiteral("<w:r><w:object><v:shape style=\"position:absolute\"/><o:OLEObject Type=\"Embed\"/></w:object></w:r>")) << false << 2;
    // An ActiveX control inside w:object counts as an embedded object.
    QTest::newRow("ActiveX control") << praw(QStringLiteral("<w:r><w:object><v:shape/><w:control r:id=\"rIdC\"/></w:object></w:r>")) << false << 1;
    // Pictures, a VML callout shape with a text box and a polyline give no warning.
    QTest::newRow("pictures, callouts and freeforms are no objects")
        << praw(pictureDrawing() + pictureDrawing(false)
                + QStringLiteral("<w:r><w:pict><v:shape style=\"position:absolute\" o:spt=\"61\"><v:textbox>%1</v:textbox></v:shape><v:polyline points=\"0,0 5,5\" style=\"position:absolute\"/></w:pict></w:r>")
                      .arg(txbx({QStringLiteral("callout")})))
        << false << 0;
    // In automation mode there is no notice; the warning goes to the log, as checked below.
    QTest::newRow("automation: logged, not shown") << praw(oleObject()) << true << 0;
}

// A fresh TALLYWISE_HOME per row, so the log read below holds only what this row wrote.
void TestWordContent::embeddedObjects()
{
    QFETCH(QString, body);
    QFETCH(bool, oleProcessing);
    QFETCH(int, warnings);
    QTemporaryDir home;
    qputenv("TALLYWISE_HOME", home.path().toLocal8Bit());
    WordRun r;
    r.ctx.OleProcessing = oleProcessing;
    extractPackage(DocxBuilder(body).zip(), r);
    QCOMPARE(r.host.notices.size(), warnings);
    // Serving automation, the warning is written to the log instead.
    QFile log(Paths::logFilePath());
    // If the log cannot be opened, logged stays empty. That only matches rows where nothing should
    // be logged.
    const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    QCOMPARE(logged.contains(QStringLiteral("Warn: Embedded OLE object found")), oleProcessing);
    // Every notice must carry exactly this text.
    for (const QString& n : r.host.notices)
        QCOMPARE(n, QStringLiteral("Embedded OLE object found in the document. The object is not included in the calculations."));
}

// Expected values are listed in a fixed order (words, characters, with spaces, lines, paragraphs,
// pages), not in the order of the app elements.
void TestWordContent::statistics_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QList<int>>("expected");  // words, characters, with spaces, lines, paragraphs, pages

    // Unrelated app elements such as Template are ignored.
    QTest::newRow("stored") << QStringLiteral("<Template>Normal</Template><Pages>3</Pages><Words>120</Words><Characters>600</Characters>"
                                              "<Lines>20</Lines><Paragraphs>8</Paragraphs><CharactersWithSpaces>715</CharactersWithSpaces>")
                            << QList<int>{120, 600, 715, 20, 8, 3};
    QTest::newRow("no app part") << QString() << QList<int>{0, 0, 0, 0, 0, 0};
    // Without CharactersWithSpaces, every count is zero, not just the missing one.
    QTest::newRow("one value missing") << QStringLiteral("<Pages>3</Pages><Words>120</Words><Characters>600</Characters><Lines>20</Lines><Paragraphs>8</Paragraphs>")
                                       << QList<int>{0, 0, 0, 0, 0, 0};
    // One unreadable value likewise zeroes all six counts.
    QTest::newRow("unreadable value") << QStringLiteral("<Pages>x</Pages><Words>1</Words><Characters>1</Characters><Lines>1</Lines><Paragraphs>1</Paragraphs><CharactersWithSpaces>1</CharactersWithSpaces>")
                                      << QList<int>{0, 0, 0, 0, 0, 0};
}

void TestWordContent::statistics()
{
    QFETCH(QString, app);
    QFETCH(QList<int>, expected);
    DocxBuilder b(para(QStringLiteral("text")));
    if (!app.isEmpty())
        b.app(app);
    WordRun r;
    // Words is preset to 99. The zero rows then show that extraction resets the counts instead of
    // leaving old values behind.
    r.ctx.OfficeCounts.Words = 99;  // left from an earlier document
    extractPackage(b.zip(), r);
    const TOfficeCounts& c = r.ctx.OfficeCounts;
    QCOMPARE((QList<int>{c.Words, c.Characters, c.CharactersWithSpaces, c.Lines, c.Paragraphs, c.Pages}), expected);
}

// All four OOXML Word extensions must resolve to a reader.
void TestWordContent::registration()
{
    for (const char* ext : {".DOCX", ".DOCM", ".DOTX", ".DOTM"})
        QVERIFY(officeExtractorFor(OfficeFamily::Word, QString::fromLatin1(ext)));
    // The older formats are converted by LibreOffice first: a reader of their own.
    IOfficeExtractor* native = officeExtractorFor(OfficeFamily::Word, QStringLiteral(".DOCX"));
    // Each legacy extension must resolve to a reader that is not the .DOCX one.
    for (const char* ext : {".DOC", ".DOT", ".RTF", ".WRI", ".WPS"}) {
        IOfficeExtractor* legacy = officeExtractorFor(OfficeFamily::Word, QString::fromLatin1(ext));
        QVERIFY(legacy && legacy != native);
    }
    // Lookup is per family: the Excel family has no reader for .DOCX.
    QVERIFY(!officeExtractorFor(OfficeFamily::Excel, QStringLiteral(".DOCX")));
}

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TestWordContent)
#include "tst_wordcontent.moc"
