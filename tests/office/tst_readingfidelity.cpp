// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text that every reader must hand to the counter whole: optional hyphens, combining marks,
// cross-reference fields, tracked deletions. Each document is built here, read through the
// dispatch and counted, so the word list shows what a user sees in the frequency list.
#include "common/ZipParts.h"
#include "counting/TextCounter.h"
#include "extraction/FileText.h"
#include "odf/OdfFixture.h"
#include "word/DocxBuilder.h"
#include "batch/BatchContext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using namespace twtest;

namespace {

// Soft hyphens (U+00AD) inside one word; every reader must drop them so that a single word is
// counted.
const QString kSoft = QStringLiteral("co\u00ADoper\u00ADation");
// Arabic letters carrying combining vowel marks, and below them a Hindi word with vowel signs;
// each must stay one word, marks included.
const QString kArabic = QStringLiteral("\u0627\u064E\u0644\u0652\u0639\u064E\u0631\u064E\u0628\u0650\u064A\u0651\u064E\u0629\u064F");
const QString kHindi = QStringLiteral("\u0939\u093F\u0902\u0926\u0940");

// A Word package whose body is the given run XML.
QByteArray docx(const QString& runs)
{
    return tw::test::DocxBuilder(tw::test::praw(runs)).zip();
}

// A minimal workbook with one inline-string cell, A1. cellText is put into the XML unescaped, so
// it must already be well-formed there.
QByteArray xlsx(const QString& cellText)
{
    const char* main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    return zipParts({
        {QStringLiteral("[Content_Types].xml"), contentTypes()},
        {QStringLiteral("_rels/.rels"), rels({{"rId1", "officeDocument", "xl/workbook.xml"}})},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), rels({{"rIdS1", "worksheet", "worksheets/sheet1.xml"}})},
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                        "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rIdS1\"/></sheets></workbook>")
             .arg(QLatin1String(main)).toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QStringLiteral("<worksheet xmlns=\"%1\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>%2</t></is></c>"
                        "</row></sheetData></worksheet>").arg(QLatin1String(main), cellText).toUtf8()},
    });
}

// A minimal presentation with one slide holding one text box whose single run is paragraphText,
// inserted unescaped.
QByteArray pptx(const QString& paragraphText)
{
    const char* ns = "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                     "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QString slide = QStringLiteral(
        "<p:sld %1><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"t\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr><a:prstGeom prst=\"rect\"/></p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>%2</a:t></a:r></a:p></p:txBody>"
        "</p:sp></p:spTree></p:cSld></p:sld>").arg(QLatin1String(ns), paragraphText);
    return zipParts({
        {QStringLiteral("[Content_Types].xml"), contentTypes()},
        {QStringLiteral("_rels/.rels"), rels({{"rId1", "officeDocument", "ppt/presentation.xml"}})},
        {QStringLiteral("ppt/_rels/presentation.xml.rels"), rels({{"rIdS1", "slide", "slides/slide1.xml"}})},
        {QStringLiteral("ppt/presentation.xml"),
         QStringLiteral("<p:presentation %1><p:sldIdLst><p:sldId id=\"256\" r:id=\"rIdS1\"/></p:sldIdLst></p:presentation>")
             .arg(QLatin1String(ns)).toUtf8()},
        {QStringLiteral("ppt/slides/slide1.xml"), slide.toUtf8()},
    });
}

// Writes the document to a temporary file and returns its bytes, or an empty array if writing or
// opening fails. && runs writeOdt before open, so the file exists by then; the directory goes away
// only after readAll.
QByteArray odt(const QByteArray& body)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.odt"));
    QFile f(path);
    return writeOdt(path, body) && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The outcome of reading one file and counting its text.
struct Counted {
    // The word count from the counter.
    TWordStats stats;
    // The frequency list's entries, in the order the list gives them.
    QStringList words;
    int tallied = 0;  // the frequency list's counts added up
    // Copied from the batch context together with its reason, so a failed read shows why.
    bool failed = false;
    QString reason;
};

// Reads the file through the dispatch, which picks the reader from the path, and counts the text.
// Words go to stats, and the frequency list fills the global statistics that the count context
// points at.
Counted readAndCount(const QString& path)
{
    BatchContext ctx;
    QString text;
    int usefull = 0;
    GetFileText(path, text, usefull, ctx);
    Counted c;
    c.failed = ctx.ExtractionFailed;
    c.reason = ctx.ExtractionFailureReason;
    TStatistics global;
    CountContext cc;
    cc.globalStatistics = &global;
    TextCounter counter(cc);
    counter.CalculateTXTStats(text, c.stats, CountOptions());
    for (const TStatRecord& r : global.StatWords()) {
        c.words << r.Value.trimmed();  // a story's last word takes its paragraph mark
        c.tallied += r.Count;
    }
    return c;
}

} // namespace

class TestReadingFidelity : public QObject {
    Q_OBJECT
private slots:
    // C locale for the whole run; the shared temporary directory must exist before any row writes
    // into it.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_dir.isValid());
    }
    void words_data();
    void words();

private:
    // One directory for every row; each row writes to its own file name, and the extension decides
    // which reader runs.
    QTemporaryDir m_dir;
};

void TestReadingFidelity::words_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");  // the frequency list, first appearance first
    // The expected word count, checked both against the counter and against the frequency list's
    // summed counts.
    QTest::addColumn<int>("count");

    // A single run of text, filled in by arg.
    const QString w = QStringLiteral("<w:r><w:t>%1</w:t></w:r>");
    // The w:softHyphen element joins "pre" and "fix", and no space separates the two runs, so
    // everything becomes the one word "cooperationprefix".
    QTest::newRow("docx: U+00AD and w:softHyphen")
        << QStringLiteral("soft.docx")
        << docx(w.arg(kSoft) + QStringLiteral("<w:r><w:t>pre</w:t><w:softHyphen/><w:t>fix</w:t></w:r>"))
        << QStringList{QStringLiteral("cooperationprefix")} << 1;
    // The spaces around the soft hyphen are kept by xml:space, so the hyphen joins only "pre" and
    // "fix": three words.
    QTest::newRow("docx: soft hyphen between words")
        << QStringLiteral("soft2.docx")
        << docx(QStringLiteral("<w:r><w:t xml:space=\"preserve\">one pre</w:t><w:softHyphen/><w:t xml:space=\"preserve\">fix two</w:t></w:r>"))
        << QStringList{QStringLiteral("one"), QStringLiteral("prefix"), QStringLiteral("two")} << 3;
    QTest::newRow("xlsx: soft hyphens in a cell") << QStringLiteral("soft.xlsx") << xlsx(kSoft)
                                                  << QStringList{QStringLiteral("cooperation")} << 1;
    QTest::newRow("pptx: soft hyphens in a text box") << QStringLiteral("soft.pptx") << pptx(kSoft)
                                                      << QStringList{QStringLiteral("cooperation")} << 1;
    // "cooperation" appears twice, once spelled with &shy; and once with U+00AD, so the list has
    // two entries while the count is 3.
    QTest::newRow("html: &shy; and U+00AD")
        << QStringLiteral("soft.html")
        << QStringLiteral("<p>co&shy;oper&shy;ation and %1</p>").arg(kSoft).toUtf8()
        << QStringList{QStringLiteral("cooperation"), QStringLiteral("and")} << 3;
    QTest::newRow("odt: soft hyphens") << QStringLiteral("soft.odt")
                                       << odt(QStringLiteral("<text:p>%1</text:p>").arg(kSoft).toUtf8())
                                       << QStringList{QStringLiteral("cooperation")} << 1;
    // The bookmark reference's own text is counted as a word; the list lower-cases both words.
    QTest::newRow("odt: a cross-reference keeps its text")
        << QStringLiteral("ref.odt")
        << odt("<text:p>See <text:bookmark-ref text:reference-format=\"text\" text:ref-name=\"h\">Header</text:bookmark-ref>"
               "</text:p>")
        << QStringList{QStringLiteral("see"), QStringLiteral("header")} << 2;
    // The deleted paragraph inside tracked-changes is not counted, and the change mark between "A
    // " and "complex" does not join neighbouring words.
    QTest::newRow("odt: a tracked deletion is not glued to its neighbour")
        << QStringLiteral("deleted.odt")
        << odt("<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion><office:change-info>"
               "<dc:creator>a</dc:creator></office:change-info><text:p>difficult</text:p></text:deletion>"
               "</text:changed-region></text:tracked-changes><text:p>A <text:change text:change-id=\"c1\"/>complex task</text:p>")
        << QStringList{QStringLiteral("a"), QStringLiteral("complex"), QStringLiteral("task")} << 3;
    QTest::newRow("docx: Arabic and Hindi with their marks")
        << QStringLiteral("marks.docx") << docx(w.arg(kArabic + QLatin1Char(' ') + kHindi).replace(QLatin1String("<w:t>"), QLatin1String("<w:t xml:space=\"preserve\">")))
        << QStringList{kArabic, kHindi} << 2;
}

void TestReadingFidelity::words()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    QFETCH(int, count);
    const QString path = m_dir.filePath(fileName);
    // writeFile must succeed before reading, or the row fails here.
    QVERIFY(writeFile(path, bytes));
    const Counted c = readAndCount(path);
    // A failed read prints the reason the context recorded.
    QVERIFY2(!c.failed, qPrintable(c.reason));
    QCOMPARE(c.words, words);
    QCOMPARE(c.stats.Words, count);
    QCOMPARE(c.tallied, count);  // the frequency list agrees with the count
}

QTEST_GUILESS_MAIN(TestReadingFidelity)
#include "tst_readingfidelity.moc"
