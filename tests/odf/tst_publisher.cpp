// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// GetPublisherContent over a Publisher document drawn as an OpenDocument drawing (the form
// LibreOffice's Publisher import gives it): pages, shapes, WordArt, alternative texts, groups,
// the master pages' headers and footers, and the six options.

#include "odf/OdfFixture.h"

#include "extraction/office/publisher/PublisherContent.h"
#include "settings/Options.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using twtest::asPieces;

namespace {

// Page 1: a text box (with alternative text), a group holding WordArt and another group (a
// rectangle with text, a picture with alternative text), an empty group. Page 2: a table.
// Page 3: a text box. Two master pages: the first with header and footer, the second without.
const char kContent[] =
    "<office:body><office:drawing>"
    "<draw:page draw:name=\"p1\" draw:master-page-name=\"M1\">"
    "<draw:frame><svg:desc>alt1</svg:desc><draw:text-box><text:p>T1</text:p><text:p>second</text:p></draw:text-box>"
    "</draw:frame>"
    "<draw:g><draw:custom-shape><text:p>WA</text:p><draw:enhanced-geometry draw:text-path=\"true\"/></draw:custom-shape>"
    "<draw:g><svg:desc>group alt</svg:desc><draw:rect><text:p>R<text:line-break/>r</text:p></draw:rect>"
    "<draw:frame><svg:desc>img</svg:desc><draw:image/></draw:frame></draw:g></draw:g>"
    "<draw:g/>"
    "</draw:page>"
    "<draw:page draw:name=\"p2\" draw:master-page-name=\"M2\"><draw:frame><table:table><table:table-row>"
    "<table:table-cell><text:p>c1</text:p></table:table-cell><table:table-cell><text:p>c2</text:p></table:table-cell>"
    "</table:table-row></table:table><draw:image/></draw:frame></draw:page>"
    "<draw:page draw:name=\"p3\"><draw:a><draw:frame><draw:text-box><text:p>P3</text:p></draw:text-box></draw:frame>"
    "</draw:a></draw:page>"
    "</office:drawing></office:body>";

// Writes one OpenDocument drawing in initTestCase and reads it once into m_doc with
// pub::readPublisherDrawing. The tests then check the model's pages, master pages and flattened
// shape list, and the text GetPublisherContent renders from it under combinations of the Publisher
// options. kContent supplies three pages with nested and empty groups and alternative texts. This
// string supplies master M1, with header and footer frames, and an empty M2. The rectangle on M1
// has no presentation class and is expected nowhere in the output. A separate test reads 50,000
// nested groups.
const char kMasterStyles[] =
    "<office:master-styles>"
    "<style:master-page style:name=\"M1\"><draw:frame presentation:class=\"header\"><draw:text-box><text:p>H1</text:p>"
    "</draw:text-box></draw:frame><draw:frame presentation:class=\"footer\"><draw:text-box><text:p>F1</text:p>"
    "</draw:text-box></draw:frame><draw:rect><text:p>not a header</text:p></draw:rect></style:master-page>"
    "<style:master-page style:name=\"M2\"/>"
    "</office:master-styles>";


} // namespace

class TestPublisher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every later test reads m_doc, so a failure here leaves them nothing valid to check.
        QVERIFY(m_dir.isValid());
        const QByteArray ns = twtest::odfNamespaces();
        const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + ns + ">"
            + kContent + "</office:document-content>";
        const QByteArray styles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles " + ns + ">"
            + kMasterStyles + "</office:document-styles>";
        const QString path = m_dir.filePath(QStringLiteral("drawing.odg"));
        QVERIFY(twtest::writeOdf(path, "application/vnd.oasis.opendocument.graphics", content, styles));
        QString error;
        QVERIFY2(pub::readPublisherDrawing(path, m_doc, &error), qPrintable(error));
    }

    void model()
    {
        QCOMPARE(int(m_doc.pages.size()), 3);
        QCOMPARE(int(m_doc.masterPages.size()), 2);
        QCOMPARE(m_doc.masterPages[0].header, QStringLiteral("H1"));
        // M2 has no header or footer frame, so both stay empty.
        QCOMPARE(m_doc.masterPages[1].footer, QString());
        const std::vector<pub::Shape>& p1 = m_doc.pages[0].shapes;
        // Page one flattens to seven shapes in document order: text frame, outer group, WordArt,
        // inner group, rectangle, picture frame, empty group. members counts direct children, and
        // parent is the index of the enclosing group.
        QCOMPARE(int(p1.size()), 7);
        QCOMPARE(p1[1].kind, pub::Shape::Kind::Group);
        QCOMPARE(p1[1].members, 2);
        QCOMPARE(p1[2].kind, pub::Shape::Kind::WordArt);
        QCOMPARE(p1[3].altText, QStringLiteral("group alt"));
        QCOMPARE(p1[3].parent, 1);
        QCOMPARE(p1[6].kind, pub::Shape::Kind::Group);
        QCOMPARE(p1[6].members, 0);
    }

    void content_data()
    {
        QTest::addColumn<QStringList>("off");  // options switched off
        QTest::addColumn<QStringList>("on");   // options switched on
        QTest::addColumn<QStringList>("expected");
        // Paragraphs of a text range end in CR, a line break is a vertical tab, table cells are paragraphs.
        const QString t1 = QStringLiteral("T1\rsecond"), r = QStringLiteral("R\vr"), table = QStringLiteral("c1\rc2");

        // Groups yield no piece of their own, while the picture frame and the empty group each
        // yield an empty one. Page one's master then adds H1 and F1. Page two's master M2 adds two
        // empty pieces, and page three, which names no master, adds none.
        QTest::newRow("defaults: groups dissolved, headers and footers of master page n")
            << QStringList() << QStringList() << QStringList{t1, "WA", r, "", "", "H1", "F1", table, "", "", "P3"};
        // Each shape's text is followed by its alternative text, which is empty where none is set;
        // the picture gives "" and then "img".
        QTest::newRow("alternative text after every shape")
            << QStringList() << QStringList{"BoxPubAltTexts"}
            << QStringList{t1, "alt1", "WA", "", r, "", "", "img", "", "", "H1", "F1", table, "", "", "", "P3", ""};
        // With groups not processed, each top-level group is one textless shape, and its members,
        // WordArt included, are skipped.
        QTest::newRow("groups kept: a group is a shape without text")
            << QStringList{"BoxPubProcessGrouped"} << QStringList{"BoxPubAltTexts"}
            << QStringList{t1, "alt1", "", "", "", "", "H1", "F1", table, "", "", "", "P3", ""};
        // Only WordArt keeps its text, yet each visited shape still adds its alternative text. The
        // inner group's "group alt" is not among them.
        QTest::newRow("WordArt only; alternative texts of all shapes visited")
            << QStringList{"BoxPubShapes", "BoxPubHeaders", "BoxPubFooters"} << QStringList{"BoxPubAltTexts"}
            << QStringList{"alt1", "WA", "", "", "img", "", "", ""};
        QTest::newRow("shapes without WordArt")
            << QStringList{"BoxPubWordArt", "BoxPubFooters"} << QStringList()
            << QStringList{t1, r, "", "", "H1", table, "", "P3"};
        // Alternative texts are on but come out nowhere, because no shape is visited. Only the
        // master's header and footer pieces remain.
        QTest::newRow("no shapes, no WordArt: no shape pass at all")
            << QStringList{"BoxPubShapes", "BoxPubWordArt"} << QStringList{"BoxPubAltTexts"}
            << QStringList{"H1", "F1", "", ""};
    }

    void content()
    {
        QFETCH(QStringList, off);
        QFETCH(QStringList, on);
        QFETCH(QStringList, expected);
        Options o;
        for (const QString& name : off)
            o.set(name, false);
        for (const QString& name : on)
            o.set(name, true);
        QString res;
        int usefullChars = 0;
        GetPublisherContent(m_doc, o, res, usefullChars);
        QCOMPARE(res, asPieces(expected));
        // The count is expected to rise by two per piece, whatever the piece's length.
        QCOMPARE(usefullChars, 2 * int(expected.size()));
    }

    // Groups inside groups, deeper than any call stack: read without recursion.
    void deepGroups()
    {
        QByteArray page;
        // 50,000 levels of nesting with a single rectangle at the bottom. Under default options
        // its text must still arrive as one piece.
        const int depth = 50000;
        for (int i = 0; i < depth; ++i)
            page += "<draw:g>";
        page += "<draw:rect><text:p>deep</text:p></draw:rect>";
        for (int i = 0; i < depth; ++i)
            page += "</draw:g>";
        const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
            + QByteArray(twtest::odfNamespaces()) + "><office:body><office:drawing><draw:page>" + page
            + "</draw:page></office:drawing></office:body></office:document-content>";
        const QString path = m_dir.filePath(QStringLiteral("deep.odg"));
        // Written without a styles part, so the drawing has no master pages.
        QVERIFY(twtest::writeOdf(path, "application/vnd.oasis.opendocument.graphics", content));
        pub::Document doc;
        QString error;
        QVERIFY2(pub::readPublisherDrawing(path, doc, &error), qPrintable(error));
        QString res;
        int usefullChars = 0;
        GetPublisherContent(doc, Options(), res, usefullChars);
        QCOMPARE(res, asPieces({"deep"}));
    }

private:
    QTemporaryDir m_dir;
    pub::Document m_doc;
};

QTEST_GUILESS_MAIN(TestPublisher)
#include "tst_publisher.moc"
