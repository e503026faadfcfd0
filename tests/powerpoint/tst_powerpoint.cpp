// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presentations read natively: slide order, shape kinds, tables, groups, diagrams, comments,
// notes, every "MS PowerPoint" option, progress and failures. Decks are built from XML strings.
#include "common/OfficeRun.h"
#include "extraction/OfficeExtractors.h"
#include "extraction/office/OfficeNotice.h"
#include "extraction/office/powerpoint/PPTContent.h"
#include "batch/BatchContext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using namespace twtest;

namespace {

// The namespaces every slide, notes page and diagram part here declares, diagrams included.
const char* const kNs = "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                        "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"";

// The prefix the reader puts before each piece of text.
QString sep() { return QString(QChar(0)) + QLatin1Char(' '); }

QString body(const QString& text, const QString& bodyPr = QStringLiteral("<a:bodyPr/>"))
{
    QString paras;
    for (const QString& p : text.split(QLatin1Char('|')))
        paras += p.isEmpty() ? QStringLiteral("<a:p/>") : QStringLiteral("<a:p><a:r><a:t>%1</a:t></a:r></a:p>").arg(p);
    return QStringLiteral("<p:txBody>%1%2</p:txBody>").arg(bodyPr, paras);
}

// Every shape is numbered 2 and named "s". arg fills the placeholders in order, so cNvSpPr lands
// in %1, nvExtra in %2 and txBody in %3.
QString shape(const QString& nvExtra, const QString& cNvSpPr, const QString& txBody)
{
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr%1/><p:nvPr>%2</p:nvPr></p:nvSpPr>"
                          "<p:spPr><a:prstGeom prst=\"rect\"/></p:spPr>%3</p:sp>").arg(cNvSpPr, nvExtra, txBody);
}
// A null text leaves the placeholder with no text body at all, while an empty text gives one empty
// paragraph.
QString placeholder(const QString& type, const QString& text)
{
    return shape(QStringLiteral("<p:ph type=\"%1\"/>").arg(type), QString(), text.isNull() ? QString() : body(text));
}
QString autoShape(const QString& text) { return shape(QString(), QString(), body(text)); }
// A shape of custom geometry (drawn freehand, or a custom shape saved by another program).
QString freeform(const QString& text)
{
    // The same shape with its preset rectangle replaced by a custom geometry.
    return autoShape(text).replace(QLatin1String("<a:prstGeom prst=\"rect\"/>"), QLatin1String("<a:custGeom><a:pathLst/></a:custGeom>"));
}
// txBox="1" is what marks a shape as a text box rather than an autoshape.
QString textBox(const QString& text) { return shape(QString(), QStringLiteral(" txBox=\"1\""), body(text)); }
QString wordArt(const QString& text)
{
    // The text warp in bodyPr is what makes this shape WordArt.
    return shape(QString(), QString(), body(text, QStringLiteral("<a:bodyPr><a:prstTxWarp prst=\"textWave1\"/></a:bodyPr>")));
}
QString group(const QString& members)
{
    return QStringLiteral("<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                          "<p:grpSpPr/>%1</p:grpSp>").arg(members);
}
// ph goes into nvPr, so the frame can sit in a placeholder; uri says what the graphic data holds.
QString frame(const QString& ph, const QString& uri, const QString& data)
{
    return QStringLiteral("<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"6\" name=\"f\"/><p:cNvGraphicFramePr/>"
                          "<p:nvPr>%1</p:nvPr></p:nvGraphicFramePr><p:xfrm/><a:graphic><a:graphicData uri=\"%2\">%3"
                          "</a:graphicData></a:graphic></p:graphicFrame>").arg(ph, uri, data);
}
// The column count comes from the first row, so rows must not be empty; each cell holds one
// paragraph.
QString table(const QVector<QStringList>& rows, const QString& ph = QString())
{
    QString grid, trs;
    for (int c = 0; c < rows.first().size(); ++c)
        grid += QStringLiteral("<a:gridCol w=\"100\"/>");
    for (const QStringList& row : rows) {
        trs += QStringLiteral("<a:tr h=\"10\">");
        for (const QString& cell : row)
            trs += QStringLiteral("<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>%1</a:t></a:r></a:p></a:txBody></a:tc>").arg(cell);
        trs += QStringLiteral("</a:tr>");
    }
    return frame(ph, QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/table"),
                 QStringLiteral("<a:tbl><a:tblGrid>%1</a:tblGrid>%2</a:tbl>").arg(grid, trs));
}
// Only the data part r:dm is named; the layout, style and colour ids stay empty.
QString smartArt(const QString& rId, const QString& ph = QString())
{
    return frame(ph, QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/diagram"),
                 QStringLiteral("<dgm:relIds r:dm=\"%1\" r:lo=\"\" r:qs=\"\" r:cs=\"\"/>").arg(rId));
}

// root is "sld" for a slide or "notes" for a notes page; the shapes follow the tree's own group
// properties.
QByteArray tree(const QString& root, const QString& shapes)
{
    return QStringLiteral("<p:%1 %2><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                          "</p:nvGrpSpPr><p:grpSpPr/>%3</p:spTree></p:cSld></p:%1>")
        .arg(root, QLatin1String(kNs), shapes).toUtf8();
}

// Point 0 is the document with an empty paragraph, and the texts get ids 1 to n. For {"n1", "n1a",
// "n2"}, n1a hangs from n1 with srcOrd 1, while n1 and n2 hang from the document with srcOrd 0 and
// 2. The expected order puts a child straight after its parent.
QByteArray diagramData(const QStringList& texts)
{
    QString pts = QStringLiteral("<dgm:pt modelId=\"0\" type=\"doc\"><dgm:t><a:bodyPr/><a:p/></dgm:t></dgm:pt>");
    QString cxns;
    for (int i = 0; i < texts.size(); ++i) {
        pts += QStringLiteral("<dgm:pt modelId=\"%1\"><dgm:t><a:bodyPr/><a:p><a:r><a:t>%2</a:t></a:r></a:p></dgm:t></dgm:pt>")
                   .arg(i + 1).arg(texts.at(i));
        // The first node holds the second; the others hang from the document.
        const int parent = i == 1 ? 1 : 0;
        cxns += QStringLiteral("<dgm:cxn modelId=\"%1\" srcId=\"%2\" destId=\"%3\" srcOrd=\"%4\"/>")
                    .arg(100 + i).arg(parent).arg(i + 1).arg(i);
    }
    return QStringLiteral("<dgm:dataModel %1><dgm:ptLst>%2</dgm:ptLst><dgm:cxnLst>%3</dgm:cxnLst></dgm:dataModel>")
        .arg(QLatin1String(kNs), pts, cxns).toUtf8();
}

// A deck: slides listed in show order, each stored under the file name given.
struct Deck {
    // Every part except the four that zip adds.
    Parts parts;
    // Relationships from presentation.xml to the slides, one per addSlide call.
    QVector<Rel> presRels;
    // The sldId entries in call order, which becomes show order.
    QString ids;
    int n = 0;
    // Slides are numbered from 1 in call order: relationship rIdS<n> and slide id 255 + n, so the
    // first slide is id 256. A rels part is written only when slideRels is not empty.
    void addSlide(const QString& file, const QByteArray& xml, const QVector<Rel>& slideRels = {})
    {
        ++n;
        parts << qMakePair(QStringLiteral("ppt/slides/") + file, xml);
        if (!slideRels.isEmpty())
            parts << qMakePair(QStringLiteral("ppt/slides/_rels/%1.rels").arg(file), rels(slideRels));
        presRels.push_back({QStringLiteral("rIdS%1").arg(n), QStringLiteral("slide"), QStringLiteral("slides/") + file});
        ids += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rIdS%2\"/>").arg(255 + n).arg(n);
    }
    // Content types, package rels, presentation rels and presentation.xml are added last, from the
    // state gathered so far.
    QByteArray zip() const
    {
        Parts all = parts;
        all << qMakePair(QStringLiteral("[Content_Types].xml"), contentTypes())
            << qMakePair(QStringLiteral("_rels/.rels"), rels({{"rId1", "officeDocument", "ppt/presentation.xml"}}))
            << qMakePair(QStringLiteral("ppt/_rels/presentation.xml.rels"), rels(presRels))
            << qMakePair(QStringLiteral("ppt/presentation.xml"),
                         QStringLiteral("<p:presentation %1><p:sldIdLst>%2</p:sldIdLst></p:presentation>")
                             .arg(QLatin1String(kNs), ids).toUtf8());
        return zipParts(all);
    }
};

// Slide A carries every shape kind, a chart, notes and a legacy comment; slide B carries diagrams,
// a table in a placeholder and a modern comment.
QByteArray fullDeck()
{
    Deck d;
    // Shown first although stored as slide2.xml.
    d.addSlide(
        QStringLiteral("slide2.xml"),
        tree(QStringLiteral("sld"),
             placeholder(QStringLiteral("title"), QStringLiteral("Title A"))
                 + placeholder(QStringLiteral("body"), QStringLiteral("Line 1|Line 2"))
                 + autoShape(QStringLiteral("auto")) + freeform(QStringLiteral("free")) + textBox(QStringLiteral("tb"))
                 + wordArt(QStringLiteral("wa"))
                 + table({{QStringLiteral("c11"), QStringLiteral("c12"), QStringLiteral("c13")},
                          {QStringLiteral("c21"), QStringLiteral("c22"), QStringLiteral("c23")}})
                 + group(textBox(QStringLiteral("g1")) + textBox(QStringLiteral("g2"))) + textBox(QString())
                 + QStringLiteral("<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"8\" "
                                  "name=\"l\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr></p:cxnSp>")
                 + frame(QString(), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/chart"),
                         QStringLiteral("<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                                        "r:id=\"rIdCh\"/>"))),
        {{"rIdN", "notesSlide", "../notesSlides/notesSlide1.xml"},
         {"rIdC", "comments", "../comments/comment1.xml"},
         {"rIdCh", "chart", "../charts/chart1.xml"}});
    // The chart's only text is its title, "Revenue".
    d.parts << qMakePair(
        QStringLiteral("ppt/charts/chart1.xml"),
        QByteArray("<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                   "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title><c:tx>"
                   "<c:rich><a:bodyPr/><a:p><a:r><a:t>Revenue</a:t></a:r></a:p></c:rich></c:tx></c:title>"
                   "<c:plotArea/></c:chart></c:chartSpace>"));
    // The slide-image placeholder has a null text and so no body, while the slide-number
    // placeholder's "1" is read.
    d.parts << qMakePair(QStringLiteral("ppt/notesSlides/notesSlide1.xml"),
                         tree(QStringLiteral("notes"),
                              placeholder(QStringLiteral("sldImg"), QString())
                                  + placeholder(QStringLiteral("body"), QStringLiteral("notes A"))
                                  + placeholder(QStringLiteral("sldNum"), QStringLiteral("1"))
                                  + textBox(QStringLiteral("beside the notes")) + textBox(QString())));
    d.parts << qMakePair(QStringLiteral("ppt/comments/comment1.xml"),
                         QStringLiteral("<p:cmLst %1><p:cm authorId=\"0\" idx=\"1\"><p:pos x=\"1\" y=\"1\"/><p:text>old comment</p:text></p:cm></p:cmLst>")
                             .arg(QLatin1String(kNs)).toUtf8());
    // Stored as slide1.xml but added second, so it is shown second. One diagram and the table sit
    // in placeholders, and the other diagram stands on its own.
    d.addSlide(QStringLiteral("slide1.xml"),
               tree(QStringLiteral("sld"),
                    smartArt(QStringLiteral("rIdD1"), QStringLiteral("<p:ph idx=\"1\"/>"))
                        + table({{QStringLiteral("p1"), QStringLiteral("p2")}}, QStringLiteral("<p:ph idx=\"2\"/>"))
                        + smartArt(QStringLiteral("rIdD2"))),
               {{"rIdD1", "diagramData", "../diagrams/data1.xml"}, {"rIdD2", "diagramData", "../diagrams/data2.xml"},
                {"rIdM", "http://schemas.microsoft.com/office/2018/10/relationships/comments", "../comments/modernComment1.xml"}});
    d.parts << qMakePair(QStringLiteral("ppt/diagrams/data1.xml"),
                         diagramData({QStringLiteral("n1"), QStringLiteral("n1a"), QStringLiteral("n2")}));
    d.parts << qMakePair(QStringLiteral("ppt/diagrams/data2.xml"), diagramData({QStringLiteral("x1")}));
    // The reply comes before the comment's own text in the XML, yet the expected order is "modern"
    // first and then "reply".
    d.parts << qMakePair(QStringLiteral("ppt/comments/modernComment1.xml"),
                         QByteArray("<p188:cmLst xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/main\" "
                                    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                                    "<p188:cm id=\"{1}\" authorId=\"{2}\"><p188:replyLst><p188:reply id=\"{3}\" authorId=\"{2}\">"
                                    "<p188:txBody><a:bodyPr/><a:p><a:r><a:t>reply</a:t></a:r></a:p></p188:txBody></p188:reply>"
                                    "</p188:replyLst><p188:txBody><a:bodyPr/><a:p><a:r><a:t>modern</a:t></a:r></a:p></p188:txBody>"
                                    "</p188:cm></p188:cmLst>"));
    return d.zip();
}

// One slide per text, each holding a single text box. A null text gives a cut-off slide that
// cannot be parsed, while an empty one would give a valid slide.
QByteArray simpleDeck(const QStringList& slideTexts)
{
    Deck d;
    for (int i = 0; i < slideTexts.size(); ++i)
        d.addSlide(QStringLiteral("slide%1.xml").arg(i + 1),
                   slideTexts.at(i).isNull() ? QByteArray("<p:sld><p:cSld><p:spTree>")
                                             : tree(QStringLiteral("sld"), textBox(slideTexts.at(i))));
    return d.zip();
}

} // namespace

class TestPowerPoint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void walk_data();
    void walk();
    void progress();
    void failures();
    void registration();
};

// Each row names the options to switch off and lists every piece expected from fullDeck, in order.
void TestPowerPoint::walk_data()
{
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("pieces");
    const QStringList placeholdersA{QStringLiteral("Title A"), QStringLiteral("Line 1\rLine 2")};
    const QStringList cells{QStringLiteral("c11"), QStringLiteral("c12"), QStringLiteral("c13"),
                            QStringLiteral("c21"), QStringLiteral("c22"), QStringLiteral("c23")};
    const QStringList groupA{QStringLiteral("g1"), QStringLiteral("g2")};
    // The notes placeholders and a text box put beside them (an empty one adds nothing).
    const QStringList notesA{QStringLiteral("notes A"), QStringLiteral("1"), QStringLiteral("beside the notes")};
    const QStringList chartA{QStringLiteral("Revenue")};
    const QStringList commentsB{QStringLiteral("modern"), QStringLiteral("reply")};
    const QStringList diagramB{QStringLiteral("n1"), QStringLiteral("n1a"), QStringLiteral("n2")};
    const QStringList tableB{QStringLiteral("p1"), QStringLiteral("p2")};
    const QStringList freeDiagramB{QStringLiteral("x1")};
    // Pieces come in reading order: slide A's comment, its shapes, its chart and its notes, then
    // slide B's comment and its shapes. The arguments follow a different order from the one they
    // are joined in, and both diagrams are always added here.
    auto deck = [&](const QStringList& commentA, const QStringList& placeholders, const QStringList& autoA,
                    const QStringList& tbA, const QStringList& waA, const QStringList& cellsA,
                    const QStringList& groupMembers, const QStringList& emptyTb, const QStringList& notes,
                    const QStringList& commentB, const QStringList& tableInPh, const QStringList& chart) {
        return commentA + placeholders + autoA + tbA + waA + cellsA + groupMembers + emptyTb + chart + notes + commentB
            + diagramB + tableInPh + freeDiagramB;
    };
    const QStringList oldComment{QStringLiteral("old comment")};
    // An empty text box on a slide still yields one empty piece, unlike an empty one in the notes.
    const QStringList autoA{QStringLiteral("auto"), QStringLiteral("free")}, tbA{QStringLiteral("tb")}, waA{QStringLiteral("wa")}, empty{QString()};
    QTest::newRow("defaults") << QStringList()
                              << deck(oldComment, placeholdersA, autoA, tbA, waA, cells, groupA, empty, notesA,
                                      commentsB, tableB, chartA);
    // Diagrams in placeholders and on their own, as the Word and Excel options do.
    QStringList noDiagrams =
        deck(oldComment, placeholdersA, autoA, tbA, waA, cells, groupA, empty, notesA, commentsB, tableB, chartA);
    // Both the diagram in a placeholder and the free-standing one go.
    for (const QString& node : diagramB + freeDiagramB)
        noDiagrams.removeAll(node);
    QTest::newRow("no diagrams") << QStringList{QStringLiteral("BoxPPTIncludeDiagrams")} << noDiagrams;
    QTest::newRow("no placeholders") << QStringList{QStringLiteral("BoxPPTIncludePlaceHolders")}
                                     << deck(oldComment, {}, autoA, tbA, waA, cells, groupA, empty, notesA, commentsB,
                                             tableB, chartA);
    // The group members and the empty box are text boxes, so they go too, and so do both tables.
    // The diagrams stay.
    QTest::newRow("no text boxes, no tables")
        << QStringList{QStringLiteral("BoxPPTIncludeTextBoxes")}
        << deck(oldComment, placeholdersA, autoA, {}, waA, {}, {}, {}, notesA, commentsB, {}, chartA);
    QTest::newRow("no WordArt") << QStringList{QStringLiteral("BoxPPTIncludeWordArt")}
                                << deck(oldComment, placeholdersA, autoA, tbA, {}, cells, groupA, empty, notesA,
                                        commentsB, tableB, chartA);
    // The freeform shape counts as an autoshape, so both pieces go.
    QTest::newRow("no autoshapes") << QStringList{QStringLiteral("BoxPPTIncludeAutoShapes")}
                                   << deck(oldComment, placeholdersA, {}, tbA, waA, cells, groupA, empty, notesA,
                                           commentsB, tableB, chartA);
    QTest::newRow("no grouped objects") << QStringList{QStringLiteral("BoxPPTIncludeGrouped")}
                                        << deck(oldComment, placeholdersA, autoA, tbA, waA, cells, {}, empty, notesA,
                                                commentsB, tableB, chartA);
    // Both the legacy comment and the modern comment with its reply go.
    QTest::newRow("no comments") << QStringList{QStringLiteral("BoxPPTIncludeComments")}
                                 << deck({}, placeholdersA, autoA, tbA, waA, cells, groupA, empty, notesA, {}, tableB,
                                         chartA);
    // Charts under the chart options of the Excel page.
    QTest::newRow("no charts") << QStringList{QStringLiteral("BoxExcelIncludeCharts")}
                               << deck(oldComment, placeholdersA, autoA, tbA, waA, cells, groupA, empty, notesA,
                                       commentsB, tableB, {});
    QTest::newRow("no chart titles") << QStringList{QStringLiteral("BoxExcelIncludeChartTitles")}
                                     << deck(oldComment, placeholdersA, autoA, tbA, waA, cells, groupA, empty, notesA,
                                             commentsB, tableB, {});
    QTest::newRow("no notes") << QStringList{QStringLiteral("BoxPPTIncludeNotes")}
                              << deck(oldComment, placeholdersA, autoA, tbA, waA, cells, groupA, empty, {}, commentsB,
                                      tableB, chartA);
}

void TestPowerPoint::walk()
{
    QFETCH(QStringList, off);
    QFETCH(QStringList, pieces);
    // The deck is opened from memory, without a file.
    Presentation p;
    QString error;
    QVERIFY2(p.openData(fullDeck(), &error), qPrintable(error));
    QCOMPARE(p.slideCount(), 2);
    BatchContext ctx;
    for (const QString& name : off)
        QVERIFY(ctx.options.set(name, false));
    QString res;
    int usefull = 0;
    GetPPTContent(p, res, usefull, ctx);
    QCOMPARE(res.split(sep()).mid(1), pieces);
    QCOMPARE(usefull, 2 * int(pieces.size()));
}

// Four slides, starting with the host at 200: the position rises by 25 per slide, from 225 to 300.
void TestPowerPoint::progress()
{
    Presentation p;
    QVERIFY(p.openData(simpleDeck({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})));
    RecordingHost host;
    host.position = 200;
    BatchContext ctx;
    ctx.host = &host;
    QString res;
    int usefull = 0;
    GetPPTContent(p, res, usefull, ctx);
    QCOMPARE(host.positions, (QVector<qint64>{225, 250, 275, 300}));
    // Only the first five messages are compared; the first one is empty.
    QCOMPARE(host.messages.mid(0, 5), (QStringList{QString(), QStringLiteral("Parsing grouped objects..."),
                                                   QStringLiteral("Parsing comments..."), QStringLiteral("Parsing elements..."),
                                                   QStringLiteral("Parsing notes...")}));
    host.messages.clear();
    // While embedded content is being processed, the read sends no messages at all.
    ctx.OleProcessing = true;
    GetPPTContent(p, res, usefull, ctx);
    QVERIFY(host.messages.isEmpty());
}

void TestPowerPoint::failures()
{
    // One host collects across every block, so the error count in the second block also shows that
    // the first block raised none.
    QTemporaryDir dir;
    RecordingHost host;
    IOfficeExtractor* reader = officeExtractorFor(OfficeFamily::PowerPoint, QStringLiteral(".PPTX"));
    QVERIFY(reader);
    auto run = [&](const QByteArray& bytes, QString& res, BatchContext& ctx) {
        QVERIFY(extractPackage(reader, dir.path(), QStringLiteral("deck.pptx"), bytes, res, ctx, host));
    };
    QString res;
    {
        // A damaged slide ends only itself.
        BatchContext ctx;
        // The null text makes the middle slide damaged; only that slide is lost, with no failure
        // and no error.
        run(simpleDeck({QStringLiteral("one"), QString(), QStringLiteral("three")}), res, ctx);
        QCOMPARE(res, sep() + QStringLiteral("one") + sep() + QStringLiteral("three"));
        QVERIFY(!ctx.ExtractionFailed);
        QVERIFY(host.errors.isEmpty());
    }
    {
        BatchContext ctx;
        // A package with only a cut-off presentation.xml fails with a single error.
        run(zipParts({{QStringLiteral("_rels/.rels"), rels({{"rId1", "officeDocument", "ppt/presentation.xml"}})},
                      {QStringLiteral("ppt/presentation.xml"), QByteArray("<p:presentation xmlns:p=\"x\"><p:sldIdLst>")}}),
            res, ctx);
        QVERIFY(ctx.ExtractionFailed);
        QCOMPARE(host.errors.size(), 1);
        QCOMPARE(host.errors.first(), QStringLiteral("Cannot open PowerPoint document!"));
    }
    {
        // Groups nested thousands deep are hostile: read without a crash, the nesting cut off
        // and said so.
        Deck d;
        // Splitting a group built around "|" gives its opening and closing halves, which are
        // nested 5000 deep around a text box.
        const QStringList halves = group(QStringLiteral("|")).split(QLatin1Char('|'));
        const QString nested = halves.at(0).repeated(5000) + textBox(QStringLiteral("deep")) + halves.at(1).repeated(5000);
        d.addSlide(QStringLiteral("slide1.xml"), tree(QStringLiteral("sld"), textBox(QStringLiteral("top")) + nested));
        BatchContext ctx;
        run(d.zip(), res, ctx);
        // The text inside the cut-off nesting is not read; only "top" is.
        QCOMPARE(res, sep() + QStringLiteral("top"));
        QVERIFY(!ctx.ExtractionFailed);
        QCOMPARE(host.notices, QStringList{NestedTooDeepWarning()});
    }
    {
        BatchContext ctx;
        // An empty file leaves its message in PendingErrorText.
        run(QByteArray(), res, ctx);
        QCOMPARE(ctx.PendingErrorText, QStringLiteral("Cannot open PowerPoint document!"));
    }
    {
        // A cancelled batch counts nothing of a presentation.
        std::atomic_bool cancel{false};
        BatchContext ctx;
        ctx.cancel = &cancel;
        run(simpleDeck({QStringLiteral("one")}), res, ctx);
        QCOMPARE(res, sep() + QStringLiteral("one"));
        // The cancel is set between runs; the second run leaves res empty instead of adding to the
        // text it already held.
        cancel = true;
        run(simpleDeck({QStringLiteral("one")}), res, ctx);
        QVERIFY(res.isEmpty());
    }
}

void TestPowerPoint::registration()
{
    // Every Open XML presentation extension gets a reader.
    for (const char* ext : {".PPTX", ".PPTM", ".PPSX", ".PPSM", ".POTX", ".POTM"})
        QVERIFY(officeExtractorFor(OfficeFamily::PowerPoint, QLatin1String(ext)));
    // The binary formats are converted by LibreOffice first: a reader of their own.
    IOfficeExtractor* native = officeExtractorFor(OfficeFamily::PowerPoint, QStringLiteral(".PPTX"));
    // Each binary extension gets a reader, and it is never the one used for .PPTX.
    for (const char* ext : {".PPT", ".POT", ".PPS"}) {
        IOfficeExtractor* legacy = officeExtractorFor(OfficeFamily::PowerPoint, QLatin1String(ext));
        QVERIFY(legacy && legacy != native);
    }
}

QTEST_GUILESS_MAIN(TestPowerPoint)
#include "tst_powerpoint.moc"
