// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counting part by part: the counter's split at the marks readers leave, and for every reader
// the parts of a document whose parts are known, adding up exactly to its row.

#include "common/RecordingHost.h"
#include "common/ZipParts.h"
#include "odf/OdfFixture.h"
#include "testpaths.h"
#include "word/DocxBuilder.h"

#include "batch/BatchContext.h"
#include "counting/TextCounter.h"
#include "workflow/FileCounter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using twtest::writeFile;

namespace {

// Each piece below starts with this separator, and the mark for a piece is placed at the text's
// length before the separator is appended, so the separator counts toward the piece it opens.
const QString kSep = QStringLiteral("\u0000 ");

// Counts of one part as a list: words, numbers, characters, spaces.
QVector<int> asList(const PartCounts& c)
{
    // Keeps the order words, numbers, characters, spaces, which every expected QVector in these
    // tests follows.
    return {c.Words, c.Numbers, c.Characters, c.Spaces};
}

// The parts that hold anything, by key.
QStringList partsWithText(const TextPartCounts& counts)
{
    QStringList keys;
    // Walks the parts by index, so the keys come out in TextPart order and the expected lists must
    // use that order; a part whose four counts are all zero is left out.
    for (int p = 0; p < kTextPartCount; ++p)
        if (asList(counts.parts[size_t(p)]) != QVector<int>{0, 0, 0, 0})
            keys << TextPartKey(TextPart(p));
    return keys;
}

}  // namespace

// The readers rows that are not fixtures are written into m_dir by make(), which lives as long as
// the test object.
class TestTextParts : public QObject {
    Q_OBJECT
private slots:
    // Fails the run early if the temporary directory could not be made, before any readers row
    // tries to write into it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The counter gives each part what stands in it: a piece's separator belongs to its piece.
    void counterSplitsAtMarks_data()
    {
        QTest::addColumn<bool>("han");
        QTest::addColumn<bool>("exportMode");
        // Each row changes at most one option from the plain baseline, so a count that differs
        // from the plain row can be traced to that option.
        QTest::newRow("plain") << false << false;
        QTest::newRow("Han as words") << true << false;
        QTest::newRow("export mode") << false << true;
    }
    void counterSplitsAtMarks()
    {
        QFETCH(bool, han);
        QFETCH(bool, exportMode);
        // Body "One two 3." | footnote "Note \u4E2D\u6587 4 five" | comment "\U0001F600 ok" | body again.
        QString text = kSep + QStringLiteral("One two 3.");
        // Offsets are taken before each separator is appended, so they point at the separator that
        // opens the next piece.
        const qsizetype foot = text.size();
        text += kSep + QStringLiteral("Note \u4E2D\u6587 4 five");
        const qsizetype comment = text.size();
        text += kSep + QStringLiteral("\U0001F600 ok");
        const qsizetype back = text.size();
        text += kSep + QStringLiteral("End");
        // Text before the first mark has no mark of its own and is still expected under Body, as
        // the body counts below show.
        const std::vector<PartMark> marks{
            {foot, TextPart::Footnotes, 2}, {comment, TextPart::Comments, 4}, {back, TextPart::Body, 6}};
        CountContext ctx;
        TextPartCounts parts;
        // The context only points at marks and parts, so both must outlive every use of the
        // counter.
        ctx.partMarks = &marks;
        ctx.partCounts = &parts;
        TextCounter counter(ctx);
        CountOptions o;
        o.countHanAsWords = han;
        o.exportMode = exportMode;
        TWordStats stats;
        // The counter takes the text by non-const reference, so it is given a copy and text stays
        // as built.
        QString copy = text;
        QCOMPARE(counter.CalculateTXTStats(copy, stats, o), CountResult::Ok);
        // Spaces are settled after counting, with 8 set apart and the rest clamped at zero; the
        // sum check below takes the same 8 off the row's spaces.
        SettlePartSpaces(parts, marks, 8, std::max(stats.Spaces - 8, 0));
        PartCounts sum;
        for (const PartCounts& c : parts.parts) {
            sum.Words += c.Words;
            sum.Numbers += c.Numbers;
            sum.Characters += c.Characters;
            sum.Spaces += c.Spaces;
        }
        // Words, numbers and characters of the parts must add up to the row exactly; only the 8
        // spaces set apart are left out.
        QCOMPARE(asList(sum), (QVector<int>{stats.Words, stats.Numbers, stats.Characters, stats.Spaces - 8}));
        // Nothing lands in any other part, and the keys follow TextPart order rather than the
        // order of the pieces in the text.
        QCOMPARE(partsWithText(parts), (QStringList{"body", "footnotes", "comments"}));
        // "One two 3." and "End": 3 words, 1 number, 11 characters, 2 spaces (their separators off).
        QCOMPARE(asList(parts[TextPart::Body]), (QVector<int>{3, 1, exportMode ? 10 : 11, 2}));
        // The emoji counts as one character and no word, so "ok" gives the only word: 3 characters
        // and 1 space.
        QCOMPARE(asList(parts[TextPart::Comments]), (QVector<int>{1, 0, 3, 1}));
        // With Han counted as words the footnote has one word more, 4 against 3, and its other
        // counts are unchanged.
        if (han)
            QCOMPARE(asList(parts[TextPart::Footnotes]), (QVector<int>{4, 1, 11, 3}));
        else
            QCOMPARE(asList(parts[TextPart::Footnotes]), (QVector<int>{3, 1, exportMode ? 10 : 11, 3}));
    }

    // Every reader, a document whose parts are known: the parts it gives, and their sum is the
    // row's exactly.
    void readers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("parts");
        // Rows whose file name has no slash are built by make(); the office rows name fixtures
        // under the test data directory.
        QTest::newRow("text") << "plain.txt" << QStringList{"body"};
        QTest::newRow("HTML") << "page.html" << QStringList{"body"};
        QTest::newRow("XML") << "data.xml" << QStringList{"body"};
        QTest::newRow("Word") << "doc.docx"
                              << QStringList{"body", "headers", "footnotes", "comments", "shapes", "charts"};
        QTest::newRow("OpenDocument text")
            << "doc.odt" << QStringList{"body", "headers", "footnotes", "comments", "shapes"};
        QTest::newRow("OpenDocument spreadsheet") << "book.ods" << QStringList{"body", "comments", "shapes", "hidden"};
        QTest::newRow("OpenDocument presentation")
            << "deck.odp" << QStringList{"body", "comments", "shapes", "tables", "notes"};
        QTest::newRow("Excel fixture") << "office/book.xlsx" << QStringList{"body", "comments"};
        // This fixture has no body text at all, so its expected parts start at shapes.
        QTest::newRow("PowerPoint fixture") << "office/deck.pptx" << QStringList{"shapes", "tables"};
        QTest::newRow("flat spreadsheet fixture") << "office/book.fods" << QStringList{"body", "comments"};
        QTest::newRow("flat presentation fixture") << "office/deck.fodp" << QStringList{"body", "shapes", "tables"};
    }
    void readers()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, parts);
        // A name with a slash is read from TW_TEST_DATA_DIR as it stands; any other name is
        // written into m_dir first.
        const QString path = file.contains(QLatin1Char('/')) ? QStringLiteral(TW_TEST_DATA_DIR "/") + file : make(file);
        // make() gives an empty path for an unknown name or a failed write.
        QVERIFY(!path.isEmpty());
        BatchContext ctx;
        twtest::RecordingHost host;
        ctx.host = &host;
        // With CountParts set the counter is expected to keep per-part counts, which parts() then
        // returns.
        ctx.CountParts = true;
        FileCounter counter(nullptr);
        TWordStats stats;
        QString error;
        QCOMPARE(counter.ReadFile(path, ctx, stats, &error), ProcessOutcome::Added);
        // On failure, the message shows the errors the recording host collected.
        QVERIFY2(!ctx.ExtractionFailed, qPrintable(host.errors.join(QLatin1Char('\n'))));
        QVERIFY(counter.counted());
        QVERIFY(counter.parts());
        const TextPartCounts& counts = *counter.parts();
        QCOMPARE(partsWithText(counts), parts);
        PartCounts sum;
        for (const PartCounts& c : counts.parts) {
            sum.Words += c.Words;
            sum.Numbers += c.Numbers;
            sum.Characters += c.Characters;
            sum.Spaces += c.Spaces;
            // No part may go negative, so the sum cannot match the row by one part's deficit
            // offsetting another's excess.
            QVERIFY(c.Words >= 0 && c.Numbers >= 0 && c.Characters >= 0 && c.Spaces >= 0);
        }
        // Unlike the counter test, no spaces are set apart here: the parts must equal the row's
        // four counts exactly.
        QCOMPARE(asList(sum), (QVector<int>{stats.Words, stats.Numbers, stats.Characters, stats.Spaces}));

        // Without parts the row is the same.
        BatchContext plain;
        FileCounter again(nullptr);
        TWordStats without;
        QCOMPARE(again.ReadFile(path, plain, without, &error), ProcessOutcome::Added);
        QCOMPARE(asList({without.Words, without.Numbers, without.Characters, without.Spaces}), asList(sum));
        QVERIFY(!again.parts());
    }

private:
    // Writes the named fixture into m_dir and returns its path, or an empty string for a name it
    // does not know or a failed write.
    QString make(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        bool ok = false;
        if (name == QLatin1String("plain.txt")) {
            ok = writeFile(path, "Plain words 12 here.\n");
        } else if (name == QLatin1String("page.html")) {
            ok = writeFile(path, "<p>Some <b>page</b> text 3.</p>");
        } else if (name == QLatin1String("data.xml")) {
            ok = writeFile(path, "<r><a>one two</a><b>3</b></r>");
        } else if (name == QLatin1String("doc.docx")) {
            using namespace tw::test;
            // The body holds a paragraph, a text box followed by a footnote reference, a chart
            // drawing that points at rIdCht, and a section whose default header points at rIdH.
            DocxBuilder b(
                para(QStringLiteral("Body words here."))
                + praw(textBoxDrawing({QStringLiteral("Box text")})
                       + QStringLiteral("<w:r><w:footnoteReference w:id=\"1\"/></w:r>"))
                + praw(drawing(QStringLiteral(
                    "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
                    "<c:chart r:id=\"rIdCht\"/></a:graphicData></a:graphic>")))
                + sectPr(headerRef(QStringLiteral("default"), QStringLiteral("rIdH"))));
            // The ids registered here must match those used in the body, or the header and chart
            // title would have no part to come from.
            b.header(QStringLiteral("rIdH"), QStringLiteral("header1.xml"), para(QStringLiteral("Head line")))
                .footnotes(QStringLiteral("<w:footnote w:id=\"1\">%1</w:footnote>")
                               .arg(para(QStringLiteral("A foot note 7."))))
                .comments(QStringLiteral("<w:comment w:id=\"0\">%1</w:comment>").arg(para(QStringLiteral("Remark."))))
                .part(QStringLiteral("rIdCht"), QStringLiteral("chart"), QStringLiteral("charts/chart1.xml"),
                      QByteArrayLiteral(
                          "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title><c:tx>"
                          "<c:rich><a:bodyPr/><a:p><a:r><a:t>Chart title</a:t></a:r></a:p></c:rich></c:tx></c:title>"
                          "<c:plotArea/></c:chart></c:chartSpace>"));
            // The builder's package is written as the .docx file.
            ok = writeFile(path, b.zip());
        } else if (name == QLatin1String("doc.odt")) {
            // The first paragraph carries a footnote and an annotation inside body text, the
            // second a custom shape styled gr1, and the master page a header, giving the expected
            // body, footnotes, comments, shapes and headers.
            ok = twtest::writeOdt(
                path,
                "<text:p>Body text<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
                "<text:note-body><text:p>Foot words</text:p></text:note-body></text:note> and "
                "<office:annotation><dc:creator>me</dc:creator><text:p>A "
                "comment</text:p></office:annotation>more.</text:p>"
                "<text:p><draw:custom-shape draw:style-name=\"gr1\"><text:p>Shape "
                "words</text:p><draw:enhanced-geometry/>"
                "</draw:custom-shape></text:p>",
                "<style:style style:name=\"gr1\" style:family=\"graphic\"/>",
                "<style:master-page style:name=\"Standard\"><style:header><text:p>Head "
                "1</text:p></style:header></style:master-page>");
        } else if (name == QLatin1String("book.ods")) {
            // Table A holds a shape, a cell with an annotation and a number cell; table B uses
            // style ta2, which sets table:display to false, and that row expects a hidden part.
            const QByteArray ns = twtest::odfNamespaces();
            ok = twtest::writeOdf(
                path, "application/vnd.oasis.opendocument.spreadsheet",
                "<office:document-content " + ns
                    + "><office:automatic-styles><style:style style:name=\"ta2\" "
                      "style:family=\"table\"><style:table-properties table:display=\"false\"/></style:style>"
                      "</office:automatic-styles><office:body><office:spreadsheet><table:table "
                      "table:name=\"A\"><table:shapes>"
                      "<draw:custom-shape><text:p>Shape "
                      "words</text:p><draw:enhanced-geometry/></draw:custom-shape></table:shapes>"
                      "<table:table-row><table:table-cell><text:p>Cell one</text:p><office:annotation><text:p>Note "
                      "it</text:p>"
                      "</office:annotation></table:table-cell><table:table-cell><text:p>42</text:p></"
                      "table:table-cell></table:table-row>"
                      "</table:table><table:table table:name=\"B\" "
                      "table:style-name=\"ta2\"><table:table-row><table:table-cell>"
                      "<text:p>Hidden "
                      "cell</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
                      "</office:body></office:document-content>");
        } else if (name == QLatin1String("deck.odp")) {
            // One page gives a title frame, a free text box, a table inside a frame, an annotation
            // and speaker notes, matching the expected body, shapes, tables, comments and notes.
            const QByteArray ns = twtest::odfNamespaces();
            ok = twtest::writeOdf(
                path, "application/vnd.oasis.opendocument.presentation",
                "<office:document-content " + ns
                    + "><office:body><office:presentation><draw:page>"
                      "<draw:frame presentation:class=\"title\"><draw:text-box><text:p>Slide "
                      "title</text:p></draw:text-box></draw:frame>"
                      "<draw:frame><draw:text-box><text:p>Free box</text:p></draw:text-box></draw:frame>"
                      "<draw:frame><table:table><table:table-row><table:table-cell><text:p>cell "
                      "1</text:p></table:table-cell>"
                      "</table:table-row></table:table></draw:frame><office:annotation><text:p>Looks "
                      "good</text:p></office:annotation>"
                      "<presentation:notes><draw:frame presentation:class=\"notes\"><draw:text-box><text:p>Speaker "
                      "notes 2</text:p>"
                      "</draw:text-box></draw:frame></presentation:notes></draw:page></office:presentation></"
                      "office:body>"
                      "</office:document-content>");
        }
        // An empty path tells readers() that the fixture could not be made.
        return ok ? path : QString();
    }

    // QTemporaryDir removes the directory and the fixtures in it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTextParts)
#include "tst_textparts.moc"
