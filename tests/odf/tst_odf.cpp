// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// OpenOffice / StarOffice text documents read by the own OpenDocument reader: the texts as the
// office suite gives them, GetOOContent's pieces and options, failures and the routing.

#include "odf/OdfFixture.h"
#include "common/RecordingHost.h"
#include "testpaths.h"

#include "extraction/OfficeExtractors.h"
#include "extraction/office/libreoffice/ConvertingExtractor.h"
#include "extraction/office/publisher/PublisherContent.h"
#include "extraction/office/odf/OdfTextDocument.h"
#include "extraction/office/odf/OpenOfficeContent.h"
#include "batch/BatchContext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using twtest::RecordingHost;
using twtest::asPieces;

namespace {

// The separator expected between paragraphs in a read body; every expected body below is built
// with it through lines().
const QString kSep = QStringLiteral("\r\n");

// Joins with kSep and adds no separator after the last entry, so lines({"a", ""}) is "a\r\n" and
// lines({"x"}) is just "x"; a trailing "" in a list stands for a body that ends with a paragraph
// break.
QString lines(const QStringList& paragraphs) { return paragraphs.join(kSep); }


} // namespace

// Each data-driven slot pairs with its _data slot of the same name; every file is written into
// m_dir, so names must differ only where two tests could clash.
class TestOdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the default locale to C so that results do not depend on the locale of the machine
        // running the tests.
        QLocale::setDefault(QLocale::c());
        // Creating the temporary directory can fail, and every later test writes into it, so the
        // run stops here instead of failing confusingly later.
        QVERIFY(m_dir.isValid());
    }

    // body goes inside office:text and autoStyles into office:automatic-styles of content.xml;
    // masterStyles, when non-empty, becomes a styles.xml part (writeOdt writes none otherwise);
    // the last four columns are what readTextDocument must produce.
    void texts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("autoStyles");
        QTest::addColumn<QByteArray>("masterStyles");
        QTest::addColumn<QString>("expectedBody");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("footnotes");
        QTest::addColumn<QStringList>("endnotes");

        // Trace of the white-space rules: "   lead and trail   " loses its leading run and keeps
        // one trailing space; in "a<text:s/> b <text:span> c" text:s adds a literal space while
        // ordinary runs collapse across the span, giving "a  b c"; a tab keeps the spaces on both
        // sides; "Alpha  " plus text:c="3" gives one plus three, so four spaces; an empty text:p
        // still makes an empty paragraph.
        QTest::newRow("paragraphs and white space")
            << QByteArray("<text:h>Heading one</text:h><text:p>   lead and trail   </text:p>"
                          "<text:p>a<text:s/> b <text:span> c</text:span> <text:tab/> d<text:line-break/> e</text:p>"
                          "<text:p>Alpha  <text:s text:c=\"3\"/>beta</text:p><text:p/><text:p>Last</text:p>")
            << QByteArray() << QByteArray()
            << lines({"Heading one", "lead and trail ", "a  b c \t d\n e", "Alpha    beta", "", "Last"}) << QStringList()
            << QStringList() << QStringList();

        // Field and link texts stay, bookmarks and the annotation with its creator give nothing,
        // and only the ruby base is kept; the spaces on both sides of the annotation both survive
        // ("and  end"), and the empty user field ends the leading run, so "  after field" keeps
        // one space.
        QTest::newRow("fields, comments, marks and ruby")
            << QByteArray("<text:p>Field <text:page-number>1</text:page-number> and <text:bookmark text:name=\"b\"/>mark "
                          "<text:a xlink:href=\"http://x\">link</text:a> end</text:p>"
                          "<text:p>Note and <office:annotation><dc:creator>me</dc:creator><text:p>Comment text</text:p>"
                          "</office:annotation> end</text:p>"
                          "<text:p>ruby <text:ruby><text:ruby-base>base</text:ruby-base><text:ruby-text>rt</text:ruby-text>"
                          "</text:ruby> z</text:p>"
                          "<text:p>  <text:user-field-get text:name=\"x\"/>  after field</text:p>")
            << QByteArray() << QByteArray()
            << lines({"Field 1 and mark link end", "Note and  end", "ruby base z", " after field"}) << QStringList()
            << QStringList() << QStringList();

        // Reference fields give the text they display ("A header", "B"), while bookmark starts and
        // ends, reference marks and the toc-mark add nothing, so "B" runs straight into "x".
        QTest::newRow("cross-references show their text, marks none")
            << QByteArray("<text:p><text:bookmark-start text:name=\"h\"/>Intro<text:bookmark-end text:name=\"h\"/> see "
                          "<text:bookmark-ref text:reference-format=\"text\" text:ref-name=\"h\">A header</text:bookmark-ref>"
                          " and <text:reference-ref text:ref-name=\"r\">B</text:reference-ref><text:reference-mark-start "
                          "text:name=\"r\"/>x<text:reference-mark-end text:name=\"r\"/><text:toc-mark text:string-value=\"t\"/>"
                          "</text:p>")
            << QByteArray() << QByteArray() << lines({"Intro see A header and Bx"}) << QStringList() << QStringList()
            << QStringList();

        // Only the citation stays where a note stood ("Body1", "notei"); each note body becomes
        // one entry of footnotes or endnotes by its note-class, its paragraphs joined with kSep;
        // text:label "*" replaces the citation text "5", and "  fn  " trims like body text to "fn
        // ".
        QTest::newRow("notes leave their citation")
            << QByteArray("<text:p>Body<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1"
                          "</text:note-citation><text:note-body><text:p>Foot one</text:p><text:p>Foot two</text:p>"
                          "</text:note-body></text:note> after note<text:note text:id=\"n2\" text:note-class=\"endnote\">"
                          "<text:note-citation>i</text:note-citation><text:note-body><text:p>End one</text:p>"
                          "</text:note-body></text:note>.</text:p>"
                          "<text:p>x<text:note text:note-class=\"footnote\"><text:note-citation text:label=\"*\">5"
                          "</text:note-citation><text:note-body><text:p>  fn  </text:p></text:note-body></text:note> y"
                          "</text:p>")
            << QByteArray() << QByteArray() << lines({"Body1 after notei.", "x* y"}) << QStringList()
            << QStringList{lines({"Foot one", "Foot two"}), "fn "} << QStringList{"End one"};

        // Each text-box frame gives one frames entry, the outer before the one nested in it, and
        // the inner text no longer appears in "outer o2"; the note inside the inner frame and its
        // citation disappear entirely; image frames, custom-shape text, frames inside draw:g and
        // the frame whose style gr1 is declared graphic all add nothing.
        QTest::newRow("frames apart from shapes, pictures and groups")
            << QByteArray("<text:p>Frame in frame<draw:frame draw:name=\"Outer\" text:anchor-type=\"paragraph\">"
                          "<draw:text-box><text:p>outer<draw:frame draw:name=\"Inner\" text:anchor-type=\"paragraph\">"
                          "<draw:text-box><text:p>inner<text:note text:note-class=\"footnote\"><text:note-citation>1"
                          "</text:note-citation><text:note-body><text:p>dropped</text:p></text:note-body></text:note>"
                          "</text:p></draw:text-box></draw:frame> o2</text:p></draw:text-box></draw:frame>"
                          "<draw:frame draw:name=\"Img\" text:anchor-type=\"as-char\"><draw:image "
                          "xlink:href=\"Pictures/none.png\"/></draw:frame>end</text:p>"
                          "<text:p>shape<draw:custom-shape text:anchor-type=\"paragraph\"><text:p>shape text</text:p>"
                          "<draw:enhanced-geometry draw:type=\"rectangle\"/></draw:custom-shape> after</text:p>"
                          "<text:p>b<draw:g><draw:frame><draw:text-box><text:p>group frame</text:p></draw:text-box>"
                          "</draw:frame></draw:g><draw:frame draw:style-name=\"gr1\"><draw:text-box><text:p>drawing text "
                          "box</text:p></draw:text-box></draw:frame></text:p>")
            << QByteArray("<style:style style:name=\"gr1\" style:family=\"graphic\"/>") << QByteArray()
            << lines({"Frame in frameend", "shape after", "b"}) << QStringList{"outer o2", "inner"} << QStringList()
            << QStringList();

        // The frame in the page header of styles.xml is listed before any frame of content.xml,
        // while the header paragraph itself appears nowhere; the page-anchored frame before the
        // first paragraph is listed next, so the body is only "px", compared as a plain string.
        QTest::newRow("frames of page styles come first")
            << QByteArray("<draw:frame draw:name=\"PageF\" text:anchor-type=\"page\"><draw:text-box><text:p>page frame"
                          "</text:p></draw:text-box></draw:frame><text:p>p<draw:frame draw:name=\"F\" "
                          "text:anchor-type=\"paragraph\"><draw:text-box><text:p>body frame</text:p></draw:text-box>"
                          "</draw:frame>x</text:p>")
            << QByteArray()
            << QByteArray("<style:master-page style:name=\"Standard\"><style:header><text:p>Header text<draw:frame "
                          "draw:name=\"HF\" text:anchor-type=\"paragraph\"><draw:text-box><text:p>header frame</text:p>"
                          "</draw:text-box></draw:frame></text:p></style:header></style:master-page>")
            << QStringLiteral("px") << QStringList{"header frame", "page frame", "body frame"} << QStringList()
            << QStringList();

        // List items, nested ones included, flatten to one paragraph each; each cell paragraph is
        // a line, so "c12" and "c12b" are two; column declarations and the index source template
        // give nothing, while the index title and entries are kept with their tab.
        QTest::newRow("lists, tables, sections and indexes")
            << QByteArray("<text:list><text:list-item><text:p>Item one</text:p></text:list-item><text:list-item>"
                          "<text:p>Item two</text:p><text:list><text:list-item><text:p>Nested</text:p></text:list-item>"
                          "</text:list></text:list-item></text:list>"
                          "<table:table table:name=\"T1\"><table:table-column table:number-columns-repeated=\"2\"/>"
                          "<table:table-row><table:table-cell><text:p>c11</text:p></table:table-cell><table:table-cell>"
                          "<text:p>c12</text:p><text:p>c12b</text:p></table:table-cell></table:table-row>"
                          "<table:table-row><table:table-cell><text:p>c21</text:p></table:table-cell><table:table-cell/>"
                          "</table:table-row></table:table>"
                          "<text:section text:name=\"S1\"><text:p>In section</text:p></text:section>"
                          "<text:table-of-content text:name=\"toc\"><text:table-of-content-source>"
                          "<text:index-title-template>Template</text:index-title-template></text:table-of-content-source>"
                          "<text:index-body><text:index-title text:name=\"t\"><text:p>Contents</text:p></text:index-title>"
                          "<text:p>Entry<text:tab/>1</text:p></text:index-body></text:table-of-content>"
                          "<table:table><table:table-row><table:table-cell><text:p>last cell</text:p></table:table-cell>"
                          "</table:table-row></table:table>")
            << QByteArray() << QByteArray()
            // An empty cell is an empty paragraph; a text ends with a paragraph after a table.
            << lines({"Item one", "Item two", "Nested", "c11", "c12", "c12b", "c21", "", "In section", "Contents",
                      "Entry\t1", "last cell", ""})
            << QStringList() << QStringList() << QStringList();

        // Counted as accepted: deleted text is left out, whether it was inside a paragraph or
        // took whole paragraphs (the body already holds the joined remains).
        QTest::newRow("tracked deletions are left out")
            << QByteArray("<text:tracked-changes><text:changed-region text:id=\"ct1\"><text:deletion><office:change-info>"
                          "<dc:creator>a</dc:creator></office:change-info><text:p>deleted</text:p></text:deletion>"
                          "</text:changed-region><text:changed-region text:id=\"ct2\"><text:deletion><office:change-info>"
                          "<dc:creator>a</dc:creator></office:change-info><text:p>d1</text:p><text:p>d2</text:p>"
                          "</text:deletion></text:changed-region></text:tracked-changes>"
                          "<text:p>ins<text:change text:change-id=\"ct1\"/>after change</text:p>"
                          "<text:p>ab<text:change text:change-id=\"ct2\"/>cd</text:p>")
            << QByteArray() << QByteArray() << lines({"insafter change", "abcd"}) << QStringList()
            << QStringList() << QStringList();

        // Unlike the previous row, a paragraph follows the table here, so the body ends with
        // "after" and no empty paragraph.
        QTest::newRow("a table first is read")
            << QByteArray("<table:table><table:table-row><table:table-cell><text:p>first</text:p></table:table-cell>"
                          "</table:table-row></table:table><text:p>after</text:p>")
            << QByteArray() << QByteArray() << lines({"first", "after"}) << QStringList() << QStringList()
            << QStringList();
    }

    // Every row writes the same texts.odt again; writeZip opens with ZIP_TRUNCATE, so no part of
    // an earlier row is left in the package.
    void texts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, autoStyles);
        QFETCH(QByteArray, masterStyles);
        const QString path = m_dir.filePath(QStringLiteral("texts.odt"));
        QVERIFY(twtest::writeOdt(path, body, autoStyles, masterStyles));
        odf::TextCollection doc;
        QString error;
        // readTextDocument returns false on failure and fills error, which QVERIFY2 prints as the
        // failure message.
        QVERIFY2(odf::readTextDocument(path, doc, &error), qPrintable(error));
        QTEST(doc.body, "expectedBody");
        QTEST(doc.frames, "frames");
        QTEST(doc.footnotes, "footnotes");
        QTEST(doc.endnotes, "endnotes");
    }

    // The format before OpenDocument: other namespaces, notes and frames of their own.
    void olderFormat()
    {
        // The older format differs in its namespace URIs, uses text:footnote and text:endnote with
        // their own citation and body elements, puts draw:text-box directly in a paragraph without
        // draw:frame, and writes tabs as text:tab-stop; the sequence declarations must add nothing
        // to the body.
        const QByteArray content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<!DOCTYPE office:document-content PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"office.dtd\">"
            "<office:document-content xmlns:office=\"http://openoffice.org/2000/office\" "
            "xmlns:text=\"http://openoffice.org/2000/text\" xmlns:table=\"http://openoffice.org/2000/table\" "
            "xmlns:draw=\"http://openoffice.org/2000/drawing\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
            "office:class=\"text\" office:version=\"1.0\"><office:body>"
            "<text:sequence-decls><text:sequence-decl text:name=\"Table\"/></text:sequence-decls>"
            "<text:h text:level=\"1\">Old heading</text:h>"
            "<text:p>Hello<text:footnote text:id=\"ftn0\"><text:footnote-citation>1</text:footnote-citation>"
            "<text:footnote-body><text:p>Foot</text:p></text:footnote-body></text:footnote> world<text:endnote "
            "text:id=\"edn0\"><text:endnote-citation>i</text:endnote-citation><text:endnote-body><text:p>End</text:p>"
            "</text:endnote-body></text:endnote></text:p>"
            "<text:p><draw:text-box draw:name=\"Frame1\" text:anchor-type=\"paragraph\"><text:p>Frame</text:p>"
            "</draw:text-box>x<text:tab-stop/>y<text:s text:c=\"2\"/>z<text:line-break/>w</text:p>"
            "<text:ordered-list><text:list-item><text:p>i1</text:p></text:list-item></text:ordered-list>"
            "<table:table table:name=\"T\"><table:table-column/><table:table-row><table:table-cell><text:p>cell</text:p>"
            "</table:table-cell></table:table-row></table:table></office:body></office:document-content>";
        const QString path = m_dir.filePath(QStringLiteral("old.sxw"));
        // No styles are passed, so the package holds only mimetype, the manifest and content.xml.
        QVERIFY(twtest::writeOdf(path, "application/vnd.sun.xml.writer", content));
        odf::TextCollection doc;
        QString error;
        QVERIFY2(odf::readTextDocument(path, doc, &error), qPrintable(error));
        // Citations stay in the body ("Hello1 worldi"), tab-stop gives "\t", text:c="2" two
        // spaces, and the text-box leaves no trace in its paragraph; the table at the end adds the
        // trailing empty paragraph.
        QCOMPARE(doc.body, lines({"Old heading", "Hello1 worldi", "x\ty  z\nw", "i1", "cell", ""}));
        QCOMPARE(doc.frames, QStringList{"Frame"});
        QCOMPARE(doc.footnotes, QStringList{"Foot"});
        QCOMPARE(doc.endnotes, QStringList{"End"});
    }

    // One flag per kind of piece; expected lists the pieces in the order GetOOContent must emit
    // them: body, frames, footnotes, endnotes.
    void pieces_data()
    {
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("frames");
        QTest::addColumn<bool>("footnotes");
        QTest::addColumn<bool>("endnotes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << true << true << true << true << QStringList{"B", "F1", "F2", "N", "E"};
        QTest::newRow("none") << false << false << false << false << QStringList();
        QTest::newRow("frames only") << false << true << false << false << QStringList{"F1", "F2"};
        QTest::newRow("text and endnotes") << true << false << false << true << QStringList{"B", "E"};
    }

    void pieces()
    {
        QFETCH(bool, text);
        QFETCH(bool, frames);
        QFETCH(bool, footnotes);
        QFETCH(bool, endnotes);
        QFETCH(QStringList, expected);
        // The collection is filled by hand so GetOOContent is tested apart from any reading of
        // files.
        odf::TextCollection doc;
        doc.body = QStringLiteral("B");
        doc.frames = QStringList{"F1", "F2"};
        doc.footnotes = QStringList{"N"};
        doc.endnotes = QStringList{"E"};
        Options o;
        o.set(QStringLiteral("BoxOOText"), text);
        o.set(QStringLiteral("BoxOOTextFrames"), frames);
        o.set(QStringLiteral("BoxOOFootNotes"), footnotes);
        o.set(QStringLiteral("BoxOOEndNotes"), endnotes);
        // A non-empty start shows that GetOOContent appends to res instead of replacing it.
        QString res = QStringLiteral("before");
        // Each emitted piece is expected to add 2 to the count whatever its length, so "all" ends
        // at 3 + 2 * 5 = 13 and "none" stays 3.
        int usefullChars = 3;
        GetOOContent(doc, o, res, usefullChars);
        // asPieces puts U+0000 and a space before each piece, the same framing GetOOContent is
        // expected to write.
        QCOMPARE(res, QStringLiteral("before") + asPieces(expected));
        QCOMPARE(usefullChars, 3 + 2 * int(expected.size()));
    }

    // Through the reader the dispatch asks for: every piece, an empty one included; the
    // counts of Word documents stay untouched.
    void extractThroughDispatchReader()
    {
        // A name with a space and non-ASCII letters checks that the path reaches both libzip,
        // through QFile::encodeName, and the reader intact.
        const QString path = m_dir.filePath(QStringLiteral("Doc Ünïcode.odt"));
        QVERIFY(twtest::writeOdt(path, "<text:p>One two</text:p>"));
        // The reader is looked up by family and upper-case extension, the same call the routing
        // test checks.
        IOfficeExtractor* reader = officeExtractorFor(OfficeFamily::OpenOffice, QStringLiteral(".ODT"));
        QVERIFY(reader);
        BatchContext ctx;
        RecordingHost host;
        ctx.host = &host;
        // A non-zero Word count that Extract must leave at 7, since this reader belongs to the
        // OpenOffice family.
        ctx.OfficeCounts.Words = 7;
        QString res;
        int usefullChars = 0;
        reader->Extract(path, res, usefullChars, ctx);
        // Only the body has text here, so the result is that single piece, counted 2 as in
        // pieces().
        QCOMPARE(res, asPieces({"One two"}));
        QCOMPARE(usefullChars, 2);
        QVERIFY(host.errors.isEmpty());
        QCOMPARE(ctx.OfficeCounts.Words, 7);
    }

    // A template holding page styles only is an empty document, not a damaged one.
    void stylesOnlyTemplate()
    {
        // A styles part without any content.xml, whose footer frame must still be collected.
        const QByteArray styles =
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles ") + twtest::odfNamespaces()
            + "><office:master-styles><style:master-page style:name=\"S\"><style:footer><text:p><draw:frame "
              "draw:name=\"F\"><draw:text-box><text:p>footer frame</text:p></draw:text-box></draw:frame></text:p>"
              "</style:footer></style:master-page></office:master-styles></office:document-styles>";
        const QString path = m_dir.filePath(QStringLiteral("styles.ott"));
        // writeZip is called directly because writeOdf always adds content.xml; the package holds
        // only the mimetype and styles.xml.
        QVERIFY(twtest::writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.text-template"},
                                        {"styles.xml", styles}}));
        odf::TextCollection doc;
        QString error;
        QVERIFY2(odf::readTextDocument(path, doc, &error), qPrintable(error));
        // No body yields an empty string, with no separator and no empty paragraph.
        QCOMPARE(doc.body, QString());
        QCOMPARE(doc.frames, QStringList{"footer frame"});
    }

    // bytes, when non-empty, is written raw as the whole file; otherwise a zip is built holding a
    // mimetype part and, when content is non-empty, a content.xml; automation becomes
    // ctx.OleProcessing.
    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty: a zip made of parts below
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("automation");
        // Plain text with an .odt name, so opening it as a zip must fail.
        QTest::newRow("not a zip") << "junk.odt" << QByteArray("this is no document") << QByteArray() << false;
        // A valid zip that holds only the mimetype part.
        QTest::newRow("no content") << "empty.odt" << QByteArray() << QByteArray() << false;
        // content.xml cut off inside an element, so the XML cannot be parsed.
        QTest::newRow("broken xml") << "broken.odt" << QByteArray() << QByteArray("<office:document-content><a>")
                                    << false;
        // Well-formed content whose body holds a spreadsheet and no office:text, which the text
        // reader must reject.
        QTest::newRow("a spreadsheet")
            << "sheet.odt" << QByteArray()
            << QByteArray("<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                          "<office:body><office:spreadsheet/></office:body></office:document-content>")
            << false;
        // No file is written for this name, as the branch in failures() shows.
        QTest::newRow("missing file") << "missing.odt" << QByteArray() << QByteArray() << false;
        // The same junk as "not a zip", but with OleProcessing set, under which no error may be
        // reported.
        QTest::newRow("automation stays silent") << "junk2.odt" << QByteArray("junk") << QByteArray() << true;
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, content);
        QFETCH(bool, automation);
        const QString path = m_dir.filePath(name);
        // Three ways to make the file: raw bytes, nothing at all for missing.odt, or a zip of
        // parts.
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        } else if (name != QLatin1String("missing.odt")) {
            // The mimetype is deliberately not an OpenDocument type.
            QVector<twtest::Part> parts{{"mimetype", "application/zip"}};
            if (!content.isEmpty())
                parts.push_back({"content.xml", content});
            QVERIFY(twtest::writeZip(path, parts));
        }
        BatchContext ctx;
        RecordingHost host;
        ctx.host = &host;
        // Decides which branch of the checks below applies; everything else in the context is left
        // at its defaults.
        ctx.OleProcessing = automation;
        QString res;
        int usefullChars = 0;
        // Extract reports through its reference arguments and the context, not through a return
        // value.
        officeExtractorFor(OfficeFamily::OpenOffice, QStringLiteral(".ODT"))->Extract(path, res, usefullChars, ctx);
        QCOMPARE(res, QString());
        QCOMPARE(usefullChars, 0);
        // Both branches require an empty result and a zero count; only the error report and the
        // ExtractionFailed flag differ.
        if (automation) {
            QVERIFY(host.errors.isEmpty());
            QVERIFY(!ctx.ExtractionFailed);
        } else {
            // Exactly one message is expected, whichever of the failures occurred.
            QCOMPARE(host.errors, QStringList{"Cannot open OpenOffice document!"});
            QVERIFY(ctx.ExtractionFailed);
        }
    }

    // Deep nesting is walked without recursion.
    void deepNesting()
    {
        // Each "<text:span>" is 11 bytes and each "<text:section>" 14, so with their end tags the
        // body is about 5 MB and both nestings are 100000 levels deep.
        const int depth = 100000;
        QByteArray body = "<text:p>";
        for (int i = 0; i < depth; ++i)
            body += "<text:span>";
        body += "deep";
        for (int i = 0; i < depth; ++i)
            body += "</text:span>";
        body += "</text:p>";
        for (int i = 0; i < depth; ++i)
            body += "<text:section>";
        body += "<text:p>inner</text:p>";
        for (int i = 0; i < depth; ++i)
            body += "</text:section>";
        const QString path = m_dir.filePath(QStringLiteral("deep.odt"));
        QVERIFY(twtest::writeOdt(path, body));
        odf::TextCollection doc;
        QString error;
        QVERIFY2(odf::readTextDocument(path, doc, &error), qPrintable(error));
        // Neither spans nor sections add text or separators of their own, so only the two
        // paragraph texts remain.
        QCOMPARE(doc.body, lines({"deep", "inner"}));
    }

    // family is stored as an int because the enum is not a registered test data type; own says
    // whether the reader must be one of ConvertingExtractor, OpenOfficeExtractor or
    // PublisherExtractor.
    void routing_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("own");
        // Plain ints, cast back to OfficeFamily in routing().
        const int word = int(OfficeFamily::Word), excel = int(OfficeFamily::Excel), ppt = int(OfficeFamily::PowerPoint);
        const int oo = int(OfficeFamily::OpenOffice), pub = int(OfficeFamily::Publisher);
        // Each extension doubles as its row name, so a failing row names the extension.
        for (const char* e : {".ODT", ".OTT", ".SXW", ".STW", ".SDW", ".VOR"})
            QTest::newRow(e) << oo << e << true;
        // Publisher files are expected to get a PublisherExtractor among the three accepted
        // classes.
        QTest::newRow(".PUB") << pub << ".PUB" << true;
        // Binary Word formats and the other word-processor formats listed with them.
        for (const char* e : {".DOC", ".DOT", ".RTF", ".WRI", ".WPS"})
            QTest::newRow(e) << word << e << true;
        // Binary Excel formats, .XLSB included.
        for (const char* e : {".XLS", ".XLT", ".XLSB"})
            QTest::newRow(e) << excel << e << true;
        // Binary PowerPoint formats.
        for (const char* e : {".PPT", ".POT", ".PPS"})
            QTest::newRow(e) << ppt << e << true;
        // The open formats of Word, Excel and PowerPoint have readers of their own.
        QTest::newRow(".DOCX") << word << ".DOCX" << false;
        // A macro-enabled template counts like .DOCX.
        QTest::newRow(".DOTM") << word << ".DOTM" << false;
        // The open Excel format, expected outside the three classes.
        QTest::newRow(".XLSX") << excel << ".XLSX" << false;
        // A PowerPoint show in the open format, likewise expected outside them.
        QTest::newRow(".PPSX") << ppt << ".PPSX" << false;
    }

    void routing()
    {
        QFETCH(int, family);
        QFETCH(QString, ext);
        QFETCH(bool, own);
        // Every listed extension must get a reader, the open formats included; only its class
        // differs.
        IOfficeExtractor* reader = officeExtractorFor(OfficeFamily(family), ext);
        QVERIFY(reader);
        // The reader counts as one of these when its dynamic type is any of the three classes.
        const bool mine = dynamic_cast<ConvertingExtractor*>(reader) || dynamic_cast<OpenOfficeExtractor*>(reader)
            || dynamic_cast<PublisherExtractor*>(reader);
        // Open formats must fall outside all three; every other row must fall inside.
        QCOMPARE(mine, own);
        // Files of one kind share a reader; the native and the converted .odt differ.
        if (ext == QLatin1String(".SXW"))
            QCOMPARE(reader, officeExtractorFor(OfficeFamily::OpenOffice, QStringLiteral(".ODT")));
        // .SDW must be given a different object from the one for .ODT.
        if (ext == QLatin1String(".SDW"))
            QVERIFY(reader != officeExtractorFor(OfficeFamily::OpenOffice, QStringLiteral(".ODT")));
    }

private:
    // Holds the files of all tests and is removed with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

// Runs the tests without a GUI application, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestOdf)
#include "tst_odf.moc"
