// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What "the text" of a Word story is: Range.Text conventions for paragraphs, tables, breaks,
// special characters, fields, tracked changes, hidden text and drawings.

#include "DocxBuilder.h"
#include "extraction/office/word/WordDocument.h"

#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {

// Styles for the hidden-text rows. Secret hides its runs, and SecretChild inherits that through
// basedOn. Shown is based on Secret but turns vanish off with val 0. HiddenPara hides a whole
// paragraph. LoopA and LoopB are based on each other, so resolving them must end without a hang
// and leave the run visible.
const QString kStyles = QStringLiteral(
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Secret\"><w:rPr><w:vanish/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"SecretChild\"><w:basedOn w:val=\"Secret\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Shown\"><w:basedOn w:val=\"Secret\"/><w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"HiddenPara\"><w:rPr><w:vanish/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"LoopA\"><w:basedOn w:val=\"LoopB\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"LoopB\"><w:basedOn w:val=\"LoopA\"/></w:style>");

// Emits a run holding only an fldChar of the given type: begin, separate or end.
QString fieldRun(const QString& type) { return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"%1\"/></w:r>").arg(type); }
// xml:space="preserve" keeps the spaces around the code, as Word writes them.
QString instr(const QString& code) { return QStringLiteral("<w:r><w:instrText xml:space=\"preserve\">%1</w:instrText></w:r>").arg(code); }
// A complex field: begin, code, separate, result runs, end.
QString field(const QString& code, const QString& resultRuns)
{
    // Puts the field together in the order that complex fields need: begin, code, separate, result
    // and end. The result runs sit between separate and end.
    return fieldRun(QStringLiteral("begin")) + instr(code) + fieldRun(QStringLiteral("separate")) + resultRuns
        + fieldRun(QStringLiteral("end"));
}

// Opens a package built from the body XML with kStyles and returns the body story's text. If
// opening fails, the error text is returned instead, so the QCOMPARE shows the reason rather than
// a mismatch.
QString bodyText(const QString& body, bool excludeFields)
{
    word::WordDocument doc;
    QString error;
    if (!doc.openData(DocxBuilder(body).styles(kStyles).zip(), &error))
        return QStringLiteral("open failed: ") + error;
    return doc.body(excludeFields).text;
}

} // namespace

// Checks the text that WordDocument gives for a body, for notes, comments and headers, and the
// shapes it collects.
class TestWordStoryText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void body_data();
    void body();
    void storyKinds();
    void drawingsAreCollected();
};

void TestWordStoryText::body_data()
{
    // Rows give body XML, whether fields are excluded, and the exact body text expected.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("excludeFields");
    QTest::addColumn<QString>("expected");

    // Each cell ends in this mark, and one more closes each row. Two cells "a" and "b" in one row
    // give "a", mark, "b", mark, mark.
    const QString cell = QStringLiteral("\r\x07");
    // The wrappers add empty tcPr, trPr, tblPr and tblGrid elements, which the reader must skip
    // without emitting text.
    auto tc = [](const QString& blocks) { return QStringLiteral("<w:tc><w:tcPr/>%1</w:tc>").arg(blocks); };
    auto tr = [](const QString& cells) { return QStringLiteral("<w:tr><w:trPr/>%1</w:tr>").arg(cells); };
    auto tbl = [](const QString& rows) { return QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid/>%1</w:tbl>").arg(rows); };

    // Even an empty body yields one paragraph mark, just as a single empty paragraph does.
    QTest::newRow("empty body") << QString() << false << QStringLiteral("\r");
    QTest::newRow("one empty paragraph") << para(QString()) << false << QStringLiteral("\r");
    QTest::newRow("paragraphs") << paras({QStringLiteral("One."), QStringLiteral("Two.")}) << false << QStringLiteral("One.\rTwo.\r");
    // Runs are joined with nothing between them and their spaces kept: "a " + " " + "b" gives "a
    // b".
    QTest::newRow("runs and spaces") << praw(run(QStringLiteral("a ")) + run(QStringLiteral(" ")) + run(QStringLiteral("b"))) << false
                                     << QStringLiteral("a  b\r");
    QTest::newRow("table cells and rows")
        << tbl(tr(tc(para(QStringLiteral("a"))) + tc(para(QStringLiteral("b"))))) + para(QString()) << false
        << QStringLiteral("a") + cell + QStringLiteral("b") + cell + cell + QStringLiteral("\r");
    // The two paragraphs in one cell are joined by \r, and the cell mark replaces the last one. An
    // empty cell is only its mark.
    QTest::newRow("cell of two paragraphs and an empty cell")
        << tbl(tr(tc(paras({QStringLiteral("x"), QStringLiteral("y")})) + tc(para(QString())))) + para(QStringLiteral("after")) << false
        << QStringLiteral("x\ry") + cell + cell + cell + QStringLiteral("after\r");
    // The inner cell and row marks come first. The outer cell's empty paragraph after the inner
    // table then ends in the outer cell mark, and the outer row adds the fourth.
    QTest::newRow("nested table")
        << tbl(tr(tc(tbl(tr(tc(para(QStringLiteral("in"))))) + para(QString())))) + para(QString()) << false
        << QStringLiteral("in") + cell + cell + cell + cell + QStringLiteral("\r");
    // With no paragraph after the table, the reader still appends the body's final \r.
    QTest::newRow("table last in the body gets the final mark")
        << tbl(tr(tc(para(QStringLiteral("a"))))) << false << QStringLiteral("a") + cell + cell + QStringLiteral("\r");
    // A row whose trPr holds w:del is dropped together with its cells and marks.
    QTest::newRow("deleted table row") << tbl(tr(tc(para(QStringLiteral("kept")))) + QStringLiteral("<w:tr><w:trPr><w:del w:id=\"1\"/></w:trPr>") + tc(para(QStringLiteral("gone"))) + QStringLiteral("</w:tr>")) + para(QString()) << false
                                       << QStringLiteral("kept") + cell + cell + QStringLiteral("\r");
    // An optional hyphen is invisible in running text: it leaves nothing that would split a word.
    QTest::newRow("breaks and special characters")
        << praw(QStringLiteral("<w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:br w:type=\"page\"/><w:t>c</w:t><w:br w:type=\"column\"/>"
                               "<w:tab/><w:t>d</w:t><w:noBreakHyphen/><w:t>e</w:t><w:softHyphen/><w:cr/><w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/></w:r>"))
        << false << QStringLiteral("a\x0b" "b\x0c" "c\x0e\td\x1e" "e\x0b\t\r");
    // Each w:sym, whatever its font, yields exactly one character, and both land in the same
    // paragraph.
    QTest::newRow("symbols") << praw(QStringLiteral("<w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/><w:sym w:font=\"Arial\" w:char=\"00E9\"/></w:r>"))
                             << false << QStringLiteral("(\u00e9\r");
    // A paragraph carrying section properties ends in 0x0C in place of its \r.
    QTest::newRow("section break ends its paragraph")
        << sectionEnd(QStringLiteral("first"), QString()) + para(QStringLiteral("second")) << false << QStringLiteral("first\x0csecond\r");
    // Only the result runs between separate and end count. The DATE code with its picture switch
    // leaves nothing.
    QTest::newRow("field result, not its code")
        << praw(run(QStringLiteral("Date: ")) + field(QStringLiteral(" DATE \\@ \"d.M.yyyy\" "), run(QStringLiteral("1.2.2024")))) << false
        << QStringLiteral("Date: 1.2.2024\r");
    // With fields excluded, the whole field goes, result included, and the runs around it join up.
    QTest::newRow("excluded field leaves nothing")
        << praw(run(QStringLiteral("Date: ")) + field(QStringLiteral(" DATE "), run(QStringLiteral("1.2.2024"))) + run(QStringLiteral("!")))
        << true << QStringLiteral("Date: !\r");
    // A field inside another field's code belongs to that code, so its result "inner" is dropped
    // too. Only the outer result "shown" remains.
    QTest::newRow("field nested in a code")
        << praw(fieldRun(QStringLiteral("begin")) + instr(QStringLiteral(" IF ")) + field(QStringLiteral(" MERGEFIELD x "), run(QStringLiteral("inner")))
                + instr(QStringLiteral(" = 1 ")) + fieldRun(QStringLiteral("separate")) + run(QStringLiteral("shown")) + fieldRun(QStringLiteral("end")))
        << false << QStringLiteral("shown\r");
    // fldSimple follows the same rule as a complex field: its result "7" counts unless fields are
    // excluded, as the next row shows.
    QTest::newRow("simple field") << praw(run(QStringLiteral("p. ")) + QStringLiteral("<w:fldSimple w:instr=\" PAGE \">%1</w:fldSimple>").arg(run(QStringLiteral("7"))))
                                  << false << QStringLiteral("p. 7\r");
    QTest::newRow("simple field excluded") << praw(run(QStringLiteral("p. ")) + QStringLiteral("<w:fldSimple w:instr=\" PAGE \">%1</w:fldSimple>").arg(run(QStringLiteral("7"))))
                                           << true << QStringLiteral("p. \r");
    // Hyperlink text counts as a field result, so excluding fields removes "here".
    QTest::newRow("hyperlink is a field") << praw(run(QStringLiteral("see ")) + QStringLiteral("<w:hyperlink r:id=\"rIdX\">%1</w:hyperlink>").arg(run(QStringLiteral("here"))))
                                          << false << QStringLiteral("see here\r");
    QTest::newRow("hyperlink excluded") << praw(run(QStringLiteral("see ")) + QStringLiteral("<w:hyperlink r:id=\"rIdX\">%1</w:hyperlink>").arg(run(QStringLiteral("here"))))
                                        << true << QStringLiteral("see \r");
    // A table of contents: the field spans paragraphs; deleting it joins what is around it.
    const QString toc = praw(run(QStringLiteral("A")) + fieldRun(QStringLiteral("begin")) + instr(QStringLiteral(" TOC ")) + fieldRun(QStringLiteral("separate")) + run(QStringLiteral("Entry 1")))
        + para(QStringLiteral("Entry 2")) + praw(run(QStringLiteral("Entry 3")) + fieldRun(QStringLiteral("end")) + run(QStringLiteral("B")));
    // With fields excluded, the paragraph marks inside the TOC field go as well, so "A" and "B"
    // join in one paragraph.
    QTest::newRow("field over paragraphs") << toc << false << QStringLiteral("AEntry 1\rEntry 2\rEntry 3B\r");
    QTest::newRow("field over paragraphs excluded") << toc << true << QStringLiteral("AB\r");
    // Deleted text (delText) and moved-from runs are dropped. Inserted and moved-to runs are kept,
    // giving "keep new here".
    QTest::newRow("tracked changes")
        << praw(run(QStringLiteral("keep ")) + QStringLiteral("<w:del w:id=\"1\"><w:r><w:delText>old </w:delText></w:r></w:del>"
                                                              "<w:ins w:id=\"2\"><w:r><w:t xml:space=\"preserve\">new </w:t></w:r></w:ins>"
                                                              "<w:moveFrom w:id=\"3\"><w:r><w:t>away</w:t></w:r></w:moveFrom><w:moveTo w:id=\"4\"><w:r><w:t>here</w:t></w:r></w:moveTo>"))
        << false << QStringLiteral("keep new here\r");
    // A w:del in the paragraph mark's run properties removes that mark, merging "one " with the
    // next paragraph.
    QTest::newRow("deleted paragraph mark joins paragraphs")
        << QStringLiteral("<w:p><w:pPr><w:rPr><w:del w:id=\"1\"/></w:rPr></w:pPr>%1</w:p>").arg(run(QStringLiteral("one "))) + para(QStringLiteral("two"))
        << false << QStringLiteral("one two\r");
    // Bare vanish hides a run. Vanish with val "false" leaves it visible.
    QTest::newRow("hidden text")
        << praw(run(QStringLiteral("seen")) + QStringLiteral("<w:r><w:rPr><w:vanish/></w:rPr><w:t>unseen</w:t></w:r>"
                                                             "<w:r><w:rPr><w:vanish w:val=\"false\"/></w:rPr><w:t>!</w:t></w:r>"))
        << false << QStringLiteral("seen!\r");
    // "a" is hidden through SecretChild's base, "b" is shown, and "c" survives the LoopA/LoopB
    // cycle. The HiddenPara paragraph loses both its run and its mark, so "end" follows directly.
    QTest::newRow("hidden through styles")
        << praw(QStringLiteral("<w:r><w:rPr><w:rStyle w:val=\"SecretChild\"/></w:rPr><w:t>a</w:t></w:r>"
                               "<w:r><w:rPr><w:rStyle w:val=\"Shown\"/></w:rPr><w:t>b</w:t></w:r>"
                               "<w:r><w:rPr><w:rStyle w:val=\"LoopA\"/></w:rPr><w:t>c</w:t></w:r>"))
               + QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"HiddenPara\"/></w:pPr>%1</w:p>").arg(run(QStringLiteral("gone")))
               + para(QStringLiteral("end"))
        << false << QStringLiteral("bc\rend\r");
    // The footnote and endnote references each give 0x02. The footnote with customMarkFollows
    // gives only its "*", the comment reference gives 0x05, and the range start gives nothing.
    QTest::newRow("note and comment marks")
        << praw(run(QStringLiteral("a")) + QStringLiteral("<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:endnoteReference w:id=\"1\"/></w:r>"
                                                          "<w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"2\"/><w:t>*</w:t></w:r>"
                                                          "<w:commentRangeStart w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r>"))
        << false << QStringLiteral("a\x02\x02*\x05\r");
    // Content controls, smart tags and customXml pass their content through. Ruby keeps its base
    // and drops the rt guide text.
    QTest::newRow("content controls, smart tags, custom XML, ruby")
        << QStringLiteral("<w:sdt><w:sdtPr><w:alias w:val=\"x\"/></w:sdtPr><w:sdtContent>%1</w:sdtContent></w:sdt>").arg(para(QStringLiteral("block")))
               + praw(QStringLiteral("<w:smartTag w:element=\"place\">%1</w:smartTag><w:customXml w:element=\"c\">%2</w:customXml>"
                                     "<w:r><w:ruby><w:rubyPr/><w:rt><w:r><w:t>guide</w:t></w:r></w:rt><w:rubyBase><w:r><w:t>base</w:t></w:r></w:rubyBase></w:ruby></w:r>")
                          .arg(run(QStringLiteral("tag ")), run(QStringLiteral("xml "))))
        << false << QStringLiteral("block\rtag xml base\r");
    // Math runs are read in document order: base "y" before the superscript "2".
    QTest::newRow("math") << praw(QStringLiteral("<m:oMath><m:r><m:t>x</m:t></m:r><m:sSup><m:e><m:r><m:t>y</m:t></m:r></m:e><m:sup><m:r><m:t>2</m:t></m:r></m:sup></m:sSup></m:oMath>"))
                          << false << QStringLiteral("xy2\r");
    // None of the text box text enters the body, and the five objects leave three 0x01 marks
    // between them.
    QTest::newRow("drawings: inline mark, no text box text")
        << praw(run(QStringLiteral("a")) + textBoxDrawing({QStringLiteral("boxed")}, false) + textBoxDrawing({QStringLiteral("floating")}, true)
                + pictureDrawing(false) + vmlTextBox({QStringLiteral("vml")}) + oleObject())
        << false << QStringLiteral("a\x01\x01\x01\r");
    // The alternate text box adds nothing to the body text. For the unknown requirement x1, the
    // Fallback is read instead of the Choice, and only once.
    QTest::newRow("alternate content read once")
        << praw(run(QStringLiteral("a")) + alternateTextBox({QStringLiteral("box")})
                + QStringLiteral("<mc:AlternateContent><mc:Choice Requires=\"x1\">%1</mc:Choice><mc:Fallback>%2</mc:Fallback></mc:AlternateContent>")
                      .arg(run(QStringLiteral("unknown")), run(QStringLiteral("fallback"))))
        << false << QStringLiteral("afallback\r");
}

void TestWordStoryText::body()
{
    QFETCH(QString, xml);
    QFETCH(bool, excludeFields);
    QFETCH(QString, expected);
    // The data rows above supply each body, its field setting and the exact text expected.
    QCOMPARE(bodyText(xml, excludeFields), expected);
}

// Headers keep their final mark; notes and comments stop before it; separators are no notes.
void TestWordStoryText::storyKinds()
{
    // The footnotes part has a separator and a continuation separator (ids -1 and 0) plus one real
    // note of two paragraphs. Comments hold one with text and one empty.
    const QByteArray zip =
        DocxBuilder(para(QStringLiteral("body")))
            .styles(kStyles)
            .footnotes(QStringLiteral("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                                      "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>"
                                      "<w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r>%1</w:p>%2</w:footnote>")
                           .arg(run(QStringLiteral(" First note.")), para(QStringLiteral("Second paragraph."))))
            .comments(QStringLiteral("<w:comment w:id=\"0\" w:author=\"A\"><w:p><w:r><w:annotationRef/></w:r>%1</w:p></w:comment>"
                                     "<w:comment w:id=\"1\" w:author=\"B\"><w:p/></w:comment>")
                          .arg(run(QStringLiteral("Looks good."))))
            .header(QStringLiteral("rIdH"), QStringLiteral("header1.xml"), para(QStringLiteral("Head")))
            .zip();
    word::WordDocument doc;
    QVERIFY(doc.openData(zip));
    QStringList notes;
    QVERIFY(doc.notes(word::NoteKind::Footnotes, notes));
    // The separators give no notes, and footnoteRef adds nothing, so the text starts with the
    // run's leading space. Paragraphs are joined by \r with no final mark.
    QCOMPARE(notes, QStringList{QStringLiteral(" First note.\rSecond paragraph.")});
    QVERIFY(doc.notes(word::NoteKind::Comments, notes));
    // The empty comment still yields an entry, an empty string, so the list keeps one item per
    // comment.
    QCOMPARE(notes, (QStringList{QStringLiteral("Looks good."), QString()}));
    QVERIFY(doc.notes(word::NoteKind::Endnotes, notes));  // no part: no endnotes, no failure
    QVERIFY(notes.isEmpty());
    const word::WordStory* header = nullptr;
    // Headers are looked up by part path and return their story through the pointer.
    QVERIFY(doc.headerFooter(QStringLiteral("word/header1.xml"), &header));
    QCOMPARE(header->text, QStringLiteral("Head\r"));
}

void TestWordStoryText::drawingsAreCollected()
{
    const QString body = praw(textBoxDrawing({QStringLiteral("t")}, true) + pictureDrawing(false) + alternateTextBox({QStringLiteral("alt")})
                              + vmlTextBox({QStringLiteral("inline vml")}, false) + oleObject(true))
        + QStringLiteral("<w:p><w:del w:id=\"1\">%1</w:del></w:p>").arg(textBoxDrawing({QStringLiteral("deleted")}))
        + praw(field(QStringLiteral(" INCLUDEPICTURE x "), pictureDrawing(false)));
    word::WordDocument doc;
    QVERIFY(doc.openData(DocxBuilder(body).zip()));
    // Shapes of the body with fields kept. The drawing inside the deleted run collects into
    // neither list.
    const word::StoryShapes& kept = doc.body(false).shapes;
    QCOMPARE(kept.floating.size(), 2);  // the anchored box and the alternate content, once
    QCOMPARE(kept.floating.at(0).type, int(MsoShapeType::TextBox));
    QCOMPARE(doc.textFrameText(kept.floating.at(1)), QStringLiteral("alt\r"));
    // The four inline shapes are the picture, the inline VML box, the linked OLE object and the
    // picture in the INCLUDEPICTURE result, in that order.
    QCOMPARE(kept.inlines.size(), 4);
    QCOMPARE(kept.inlines.at(0).type, int(MsoShapeType::Picture));
    QCOMPARE(kept.inlines.at(1).type, int(MsoShapeType::TextBox));
    QCOMPARE(kept.inlines.at(2).type, int(MsoShapeType::LinkedOLEObject));
    QCOMPARE(kept.inlines.at(3).type, int(MsoShapeType::Picture));
    // Excluded fields take their pictures with them.
    QCOMPARE(doc.body(true).shapes.inlines.size(), 3);
}

// Provides main with a core application and no GUI, and runs every private slot in order.
QTEST_GUILESS_MAIN(TestWordStoryText)
#include "tst_wordstorytext.moc"
