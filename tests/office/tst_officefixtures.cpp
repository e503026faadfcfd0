// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheets and presentations written by another program (LibreOffice, from the flat
// OpenDocument sources beside them; see tests/data/office/make_fixtures.sh) read end to end.
#include "common/OfficeRun.h"
#include "testpaths.h"

#include <QFile>
#include <QtTest>

using namespace tw;
using namespace twtest;

class TestOfficeFixtures : public QObject {
    Q_OBJECT
private slots:
    // The C locale is set before any row runs, so locale-dependent text comes out the same on
    // every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void fixtures_data();
    void fixtures();
};

void TestOfficeFixtures::fixtures_data()
{
    QTest::addColumn<QString>("file");
    // Names of options switched off before reading; the test fails if a name is unknown.
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("pieces");
    // Cells are separated by tabs and each row ends with CRLF; numbers, dates and percentages
    // appear as formatted text.
    const QString head = QStringLiteral("Item\tPrice\tDate\tShare\r\nGreen tea\t1,234.50\t2023-03-15\t25.6%\r\n");
    const QString tail = QStringLiteral("Coffee\tTRUE\r\n");
    // A cell holding a line break comes quoted, with the inner break kept as LF.
    const QString notes = QStringLiteral("\"Line one\nLine two\"\t0.333333333\r\n");
    // By default the hidden row is read; switching off the hidden-cells option drops that row from
    // the first piece alone.
    QTest::newRow("workbook") << QStringLiteral("book.xlsx") << QStringList()
                              << QStringList{head + QStringLiteral("Hidden row\t7\t\r\n") + tail, QStringLiteral("Check this price"), notes};
    QTest::newRow("workbook without hidden cells") << QStringLiteral("book.xlsx") << QStringList{QStringLiteral("BoxExcelIncludeHiddenCells")}
                                                   << QStringList{head + tail, QStringLiteral("Check this price"), notes};
    QTest::newRow("deck") << QStringLiteral("deck.pptx") << QStringList()
                          << QStringList{QStringLiteral("Quarterly review"), QStringLiteral("First point\rSecond point"),
                                         QStringLiteral("A text box"), QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1"),
                                         QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("c2"), QStringLiteral("Shape text")};
    // This writer saves the title and outline frames of the source as plain text boxes.
    QTest::newRow("deck without text boxes and tables") << QStringLiteral("deck.pptx") << QStringList{QStringLiteral("BoxPPTIncludeTextBoxes")}
                          << QStringList{QStringLiteral("Shape text")};
}

void TestOfficeFixtures::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QStringList, off);
    QFETCH(QStringList, pieces);
    const QString path = QStringLiteral(TW_TEST_DATA_DIR "/office/") + file;
    // The extension includes the dot and is upper-cased: "book.xlsx" gives ".XLSX", and any other
    // extension picks the PowerPoint family.
    const QString ext = file.mid(file.lastIndexOf(QLatin1Char('.'))).toUpper();
    IOfficeExtractor* reader = officeExtractorFor(ext == QLatin1String(".XLSX") ? OfficeFamily::Excel : OfficeFamily::PowerPoint, ext);
    QVERIFY(reader);
    BatchContext ctx;
    for (const QString& name : off)
        QVERIFY(ctx.options.set(name, false));
    QString res;
    int usefull = 0;
    reader->Extract(path, res, usefull, ctx);
    QVERIFY(!ctx.ExtractionFailed);
    // Each piece is preceded by NUL and a space, so the split starts with an empty element that
    // mid(1) drops. For example, "\0 a\0 b" gives "", "a", "b", which becomes "a", "b".
    QCOMPARE(res.split(QString(QChar(0)) + QLatin1Char(' ')).mid(1), pieces);
    // The useful count rises by two for each piece read.
    QCOMPARE(usefull, 2 * int(pieces.size()));
}

QTEST_GUILESS_MAIN(TestOfficeFixtures)
#include "tst_officefixtures.moc"
