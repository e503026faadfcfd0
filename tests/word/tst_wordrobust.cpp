// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bad and extreme Word packages: each ends in "Cannot open Word document!" or in the right
// text, never in a crash or a hang.

#include "WordTestSupport.h"
#include "extraction/office/OoxmlPackage.h"
#include "extraction/office/XmlMemory.h"

#include <QtTest>
#include <atomic>

using namespace tw;
using namespace tw::test;

// Each slot builds a Word package in memory, or points at a path that does not exist, and runs it
// through extractPackage or extractFile into a WordRun. It then checks what the run collected:
// errors, details, notices, pieces, the result text and the context flags.
class TestWordRobust : public QObject {
    Q_OBJECT
private slots:
    // Sets the default QLocale to C before any slot runs, so that locale-dependent formatting in
    // the code under test gives the same output on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void badPackages_data();
    void badPackages();
    void silentForAutomation();
    void failureKeepsTextSoFar_data();
    void failureKeepsTextSoFar();
    void cancel();
    void largeDocument();
    void deepNesting();
    void oversizedHeaderIsNamed();
    void parsedXmlCountsAgainstTheBudget();
};

// Each row pairs the bytes of a package with a fragment that badPackages expects in the first
// details line, matched without regard to case.
void TestWordRobust::badPackages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("details");

    // A valid one-paragraph package. The truncated row keeps only its first half, which cuts off
    // the end of the zip archive.
    const QByteArray good = DocxBuilder(para(QStringLiteral("text"))).zip();
    QTest::newRow("not a zip") << QByteArrayLiteral("just some text") << QStringLiteral("Not a readable document package");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Not a readable document package");
    QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("Not a readable document package");
    // The zip holds a main part but no _rels/.rels. Without that relationship the package names no
    // main part, so it reports holding no document rather than damaged XML.
    QTest::newRow("no relationships") << makeZip({{QStringLiteral("word/document.xml"), QByteArrayLiteral("<w:document/>")}})
                                      << QStringLiteral("holds no document");
    // Here the relationship names word/document.xml as the office document, but that entry is
    // absent from the zip, so the failure is a missing part.
    QTest::newRow("main part missing")
        << makeZip({{QStringLiteral("_rels/.rels"),
                     QByteArrayLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>")}})
        << QStringLiteral("Missing part");
    // Elements left open make the parse fail. The 300 bytes of 0x01 in the next row end in the
    // same "Damaged XML" detail.
    QTest::newRow("malformed main part") << DocxBuilder().mainPart(QByteArrayLiteral("<w:document><w:body><w:p>")).zip() << QStringLiteral("Damaged XML");
    QTest::newRow("binary main part") << DocxBuilder().mainPart(QByteArray(300, '\x01')).zip() << QStringLiteral("Damaged XML");
    // A spreadsheet root element stored under the document's path. The part is judged by its XML
    // and not by its name, so it too holds no document.
    QTest::newRow("a workbook under a document name")
        << DocxBuilder().mainPart(QByteArrayLiteral("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/></workbook>")).zip()
        << QStringLiteral("holds no document");

    // Sizes: a main part whose headers claim 3 GiB; 1.1 GiB of zeros from about 7 MB, stated
    // truly or as 4 KB. Each is refused before or as soon as it inflates past what it may.
    ZipEntries others = DocxBuilder(para(QStringLiteral("small"))).entries();
    // Takes document.xml out of the entries so the zip helpers can add it back with forged sizes.
    // The other parts stay untouched.
    QByteArray main;
    for (int i = 0; i < others.size(); ++i) {
        if (others.at(i).first == QLatin1String("word/document.xml"))
            main = others.takeAt(i).second;
    }
    const QString mainName = QStringLiteral("word/document.xml");
    // 3u << 30 is 3,221,225,472 bytes stated in the zip headers for a small real part. This must
    // be refused from the stated size alone.
    QTest::newRow("part claiming gigabytes") << makeZipClaimingSize(others, mainName, main, 3u << 30) << QStringLiteral("size limit");
    // 1100u << 20 is 1,153,433,600 bytes of zeros, with the true size stated.
    QTest::newRow("zip bomb") << makeZipBomb(others, mainName, 1100u << 20) << QStringLiteral("size limit");
    // The same bomb states only 4096 bytes, so the limit has to be enforced while inflating, not
    // just from the headers.
    QTest::newRow("zip bomb stating a small size") << makeZipBomb(others, mainName, 1100u << 20, 4096) << QStringLiteral("size limit");
}

void TestWordRobust::badPackages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, details);
    WordRun r;
    // A stale value set before extraction. The last check proves that a failed open resets the
    // Office statistics to 0 instead of leaving another document's numbers.
    r.ctx.OfficeCounts.Words = 42;  // from an earlier document
    extractPackage(bytes, r);
    // A failure must give exactly one error with the fixed message, mark the context as failed,
    // leave the same text pending, and yield no text and no useful characters.
    QCOMPARE(r.host.errors.size(), 1);
    QCOMPARE(r.host.errors.first(), QStringLiteral("Cannot open Word document!"));
    QVERIFY2(r.host.details.first().contains(details, Qt::CaseInsensitive), qPrintable(r.host.details.first()));
    QVERIFY(r.ctx.ExtractionFailed);
    QCOMPARE(r.ctx.PendingErrorText, QStringLiteral("Cannot open Word document!"));
    QCOMPARE(r.res, QString());
    QCOMPARE(r.usefullChars, 0);
    QCOMPARE(r.ctx.OfficeCounts.Words, 0);
}

void TestWordRobust::silentForAutomation()
{
    WordRun r;
    // With OleProcessing set, a package that cannot be read raises no error and does not mark the
    // extraction as failed. It simply produces empty text.
    r.ctx.OleProcessing = true;
    extractPackage(QByteArrayLiteral("not a package"), r);
    QVERIFY(r.host.errors.isEmpty());
    QVERIFY(!r.ctx.ExtractionFailed);
    QVERIFY(r.res.isEmpty());

    // A fresh run that leaves OleProcessing unset and names a file that cannot exist still reports
    // exactly one error and marks the failure.
    WordRun missing;
    extractFile(QStringLiteral("/nonexistent/folder/report.docx"), missing);
    QCOMPARE(missing.host.errors.size(), 1);
    QVERIFY(missing.ctx.ExtractionFailed);
}

void TestWordRobust::failureKeepsTextSoFar_data()
{
    // Rows give the kind of one extra part, its bytes and the pieces expected before extraction
    // stops. The "missing endnotes" row passes empty bytes.
    QTest::addColumn<QString>("partKind");
    QTest::addColumn<QByteArray>("partXml");
    QTest::addColumn<QStringList>("expected");

    // Every row expects the body and its header but nothing from the text box, whatever the broken
    // part is.
    const QStringList bodyAndHeader{QStringLiteral("Body.\r"), QStringLiteral("Head\r")};
    QTest::newRow("damaged footnotes") << QStringLiteral("footnotes") << QByteArrayLiteral("<w:footnotes><w:footnote>") << bodyAndHeader;
    QTest::newRow("missing endnotes") << QStringLiteral("endnotes") << QByteArray() << bodyAndHeader;
    QTest::newRow("damaged comments") << QStringLiteral("comments") << QByteArrayLiteral("\x01\x02") << bodyAndHeader;
}

void TestWordRobust::failureKeepsTextSoFar()
{
    QFETCH(QString, partKind);
    QFETCH(QByteArray, partXml);
    QFETCH(QStringList, expected);
    // The body paragraph and its header reference are read before the broken part. The text box,
    // whose text "never reached" must not appear, is read after it, so the failure keeps earlier
    // pieces and drops later ones.
    const QString body = para(QStringLiteral("Body.")) + textBoxDrawing({QStringLiteral("never reached")})
        + sectPr(headerRef(QStringLiteral("default"), QStringLiteral("rIdH")));
    WordRun r;
    extractPackage(DocxBuilder(body)
                       .header(QStringLiteral("rIdH"), QStringLiteral("header1.xml"), para(QStringLiteral("Head")))
                       .part(QStringLiteral("rIdX"), partKind, partKind + QStringLiteral(".xml"), partXml)
                       .zip(),
                   r);
    QCOMPARE(r.pieces, expected);
    QCOMPARE(r.host.errors.size(), 1);
    QCOMPARE(r.host.errors.first(), QStringLiteral("Cannot open Word document!"));
    QVERIFY(r.ctx.ExtractionFailed);
}

void TestWordRobust::cancel()
{
    // The flag is already set before extraction starts. A cancelled run yields no text and is not
    // reported as an error.
    std::atomic_bool cancelled{true};
    WordRun r;
    r.ctx.cancel = &cancelled;
    extractPackage(DocxBuilder(paras({QStringLiteral("a"), QStringLiteral("b")})).zip(), r);
    QVERIFY(r.res.isEmpty());
    QVERIFY(r.host.errors.isEmpty());
}

// 100,000 paragraphs in 2,000 sections, each with its header: the right text (bench/ measures
// the time).
void TestWordRobust::largeDocument()
{
    QString body;
    // Reserves about 9 million characters so that the growing XML string is not copied again and
    // again across 100,000 appends.
    body.reserve(9'000'000);
    QString expected;
    // Every 50th paragraph (i % 50 == 49) ends a section carrying the header reference, giving
    // 2,000 sections. Its text ends in 0x0C instead of \r, as the section-break rule requires.
    for (int i = 0; i < 100'000; ++i) {
        const QString text = QStringLiteral("Paragraph %1 has a few words.").arg(i);
        expected += text + (i % 50 == 49 ? QChar(0x0C) : QChar(QLatin1Char('\r')));
        body += i % 50 == 49 ? sectionEnd(text, headerRef(QStringLiteral("default"), QStringLiteral("rIdH")))
                             : para(text);
    }
    // The closing empty paragraph, with its section properties that name no header, adds the final
    // \r.
    expected += QLatin1Char('\r');
    WordRun r;
    extractPackage(DocxBuilder(body + QStringLiteral("<w:p/>") + sectPr(QString()))
                       .header(QStringLiteral("rIdH"), QStringLiteral("header1.xml"), para(QStringLiteral("Head")))
                       .zip(),
                   r);
    // 2,001 pieces: one for the body and one "Head\r" for each of the 2,000 sections that
    // reference the header.
    QCOMPARE(r.pieces.size(), 2001);
    QCOMPARE(r.pieces.first(), expected);
    QCOMPARE(r.pieces.last(), QStringLiteral("Head\r"));
    QCOMPARE(r.usefullChars, 4002);
}

// Content controls 100,000 deep, tables 3,000 deep, drawings 20,000 deep: no recursion, the
// right text.
void TestWordRobust::deepNesting()
{
    // 100,000 nested content controls around a single paragraph. The walk must reach "deep"
    // without recursing once per level.
    const int sdtDepth = 100'000;
    const QString sdt = QString(QStringLiteral("<w:sdt><w:sdtContent>")).repeated(sdtDepth) + para(QStringLiteral("deep"))
        + QString(QStringLiteral("</w:sdtContent></w:sdt>")).repeated(sdtDepth);
    // In 3,000 nested tables, each level's cell and row each add a \r\x07 mark, so 6,000 marks
    // follow "cell".
    const int tableDepth = 3'000;
    const QString tables = QString(QStringLiteral("<w:tbl><w:tr><w:tc>")).repeated(tableDepth) + para(QStringLiteral("cell"))
        + QString(QStringLiteral("</w:tc></w:tr></w:tbl>")).repeated(tableDepth);
    // Frames inside frames and alternate content inside alternate content, in a drawing.
    const int frameDepth = 20'000;
    // 20,000 nested graphic frames that carry no text at all.
    const QString frames = QString(QStringLiteral("<a:graphic><a:graphicData><wpg:graphicFrame>")).repeated(frameDepth)
        + QString(QStringLiteral("</wpg:graphicFrame></a:graphicData></a:graphic>")).repeated(frameDepth);
    // 20,000 nested AlternateContent choices with a text shape at the bottom. Its "nested" text
    // must come back as a piece of its own.
    const QString alternates = QString(QStringLiteral("<mc:AlternateContent><mc:Choice Requires=\"wps\">")).repeated(frameDepth)
        + wsp({QStringLiteral("nested")}) + QString(QStringLiteral("</mc:Choice></mc:AlternateContent>")).repeated(frameDepth);
    const QString drawings = praw(drawing(frames) + groupDrawing(alternates));
    WordRun r;
    extractPackage(DocxBuilder(sdt + tables + drawings + para(QString())).zip(), r);
    QVERIFY(r.host.errors.isEmpty());
    QCOMPARE(r.pieces.size(), 2);
    QCOMPARE(r.pieces.at(1), QStringLiteral("nested\r"));
    const QString endMark = QStringLiteral("\r\x07");
    // The two final \r end the paragraph holding the drawings and the last empty paragraph.
    QCOMPARE(r.pieces.first(), QStringLiteral("deep\rcell") + endMark.repeated(2 * tableDepth) + QStringLiteral("\r\r"));
}

// A header whose part states more than a part may inflate to: refused before it is inflated,
// named in a notice, and the body still counts.
void TestWordRobust::oversizedHeaderIsNamed()
{
    ZipEntries entries = DocxBuilder(para(QStringLiteral("Body")) + sectPr(headerRef(QStringLiteral("default"), QStringLiteral("rIdH"))))
                             .header(QStringLiteral("rIdH"), QStringLiteral("header1.xml"), para(QStringLiteral("Head")))
                             .entries();
    QByteArray header;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).first == QLatin1String("word/header1.xml"))
            header = entries.takeAt(i).second;
    }
    WordRun r;
    // The header states kMaxPartSize + 1 bytes. It must be skipped without an error while the body
    // is still counted, and named in exactly one notice that gives the limit.
    extractPackage(makeZipClaimingSize(entries, QStringLiteral("word/header1.xml"), header,
                                       quint32(OoxmlPackage::kMaxPartSize + 1)),
                   r);
    QVERIFY(r.host.errors.isEmpty());
    QCOMPARE(r.pieces, QStringList{QStringLiteral("Body\r")});
    QCOMPARE(r.host.notices.size(), 1);
    QVERIFY2(r.host.notices.first().contains(QStringLiteral("word/header1.xml inflates beyond the size limit of 256 MB")),
             qPrintable(r.host.notices.first()));
}

// The parts a thread has parsed are counted while their documents live, and given back after.
void TestWordRobust::parsedXmlCountsAgainstTheBudget()
{
    // A baseline taken first, because the budget is kept per thread and earlier work may still
    // hold memory.
    const qint64 before = XmlMemoryInUse();
    OoxmlPackage pkg;
    // 20,000 one-word paragraphs, enough that the parsed part must use well over 20,000 × 64 =
    // 1,280,000 bytes.
    QVERIFY(pkg.openData(DocxBuilder(para(QStringLiteral("x")).repeated(20'000)).zip()));
    {
        pugi::xml_document doc;
        QString error;
        QVERIFY2(pkg.loadXml(QStringLiteral("word/document.xml"), doc, &error), qPrintable(error));
        QVERIFY(XmlMemoryInUse() - before > 20'000 * 64);  // the bytes and a node per element at least
        QVERIFY(XmlMemoryInUse() - before < kMaxXmlMemory);
    }
    // Once the document leaves scope, its memory must be returned exactly, back to the baseline.
    QCOMPARE(XmlMemoryInUse(), before);
}

// Provides main with a core application and no GUI, and runs every private slot in order.
QTEST_GUILESS_MAIN(TestWordRobust)
#include "tst_wordrobust.moc"
