// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Documents made by real producers (python-docx, LibreOffice; see
// tests/data/word/make_fixtures.sh): the reader gives their text, and the counts of a document
// equal those of the same text saved as a plain text file.

#include "WordTestSupport.h"
#include "io/TextFile.h"
#include "testpaths.h"
#include "workflow/Pipeline.h"

#include "CliApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {
QString fixture(const char* name) { return QStringLiteral(TW_TEST_DATA_DIR "/word/") + QLatin1String(name); }
const QString kCell = QStringLiteral("\r\x07");
} // namespace

class TestWordFixtures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void libreOfficeDocument();
    void pythonDocxDocument();
    void countsMatchPlainText();
    void cliCountsWordDocument();
};

void TestWordFixtures::libreOfficeDocument()
{
    WordRun r;
    extractFile(fixture("notes.docx"), r);
    QVERIFY(r.host.errors.isEmpty());
    QCOMPARE(r.pieces, (QStringList{
                           QStringLiteral("First paragraph with a note\x02 and more.\rSecond paragraph\x02 ends here.\r"
                                          "Reviewed\x05 text.\rDated 2/1/24 today.\r")
                               + QStringLiteral("a1") + kCell + QStringLiteral("b1") + kCell + kCell + QStringLiteral("Last.\r"),
                           QStringLiteral("Running head\r"), QStringLiteral("Page footer\r"),
                           QStringLiteral("\tThe footnote text."), QStringLiteral("\tThe endnote text."),
                           QStringLiteral("Please check this."), QStringLiteral("Inside the box.\r")}));
    // LibreOffice stores no statistics of its own here: all six are 0.
    QCOMPARE(r.ctx.OfficeCounts.Words, 0);
    QCOMPARE(r.ctx.OfficeCounts.Pages, 0);
}

void TestWordFixtures::pythonDocxDocument()
{
    WordRun r;
    extractFile(fixture("report.docx"), r);
    QVERIFY(r.host.errors.isEmpty());
    QCOMPARE(r.pieces.size(), 4);
    QVERIFY(r.pieces.at(0).startsWith(QStringLiteral("Quarterly report\rSales grew by 12 percent")));
    QVERIFY(r.pieces.at(0).contains(QStringLiteral("Region") + kCell + QStringLiteral("Revenue") + kCell + QStringLiteral("Change") + kCell + kCell));
    QVERIFY(r.pieces.at(0).contains(QStringLiteral("A page break follows.\x0c\r\x0cOutlook\r")));
    QVERIFY(r.pieces.at(0).endsWith(QStringLiteral("Questions go to the finance team.\r")));
    // Section 2 has its own header and shares the footer of section 1.
    QCOMPARE(r.pieces.mid(1), (QStringList{QStringLiteral("ACME Ltd. - internal\r"), QStringLiteral("Confidential\r"), QStringLiteral("Appendix\r")}));
    // The template's stored statistics are present, so they are taken as stored.
    QCOMPARE(r.ctx.OfficeCounts.Pages, 1);
}

// The document's body counts like the same text saved as .txt: same words and numbers (the
// table's cell marks end sentences where the text file has tabs).
void TestWordFixtures::countsMatchPlainText()
{
    AnalysisSession session;
    session.ctx.options.set(QStringLiteral("BoxWordIncludeHeaders"), false);
    session.ctx.options.set(QStringLiteral("BoxWordIncludeFooters"), false);
    WordRun r;
    r.ctx.options = session.ctx.options;
    extractFile(fixture("report.docx"), r);
    TWordStats doc;
    QCOMPARE(session.Count(r.res, doc), CountResult::Ok);

    QString plain;
    QVERIFY(LoadWideStringFromFile(fixture("report.txt"), plain));
    TWordStats txt;
    QCOMPARE(session.Count(plain, txt), CountResult::Ok);
    QCOMPARE(doc.Words, txt.Words);
    QCOMPARE(doc.Numbers, txt.Numbers);
    QVERIFY(doc.Words > 60);
}

// End to end through the command line: the .docx and its .txt give the same words, and the
// Office columns show what the document stores.
void TestWordFixtures::cliCountsWordDocument()
{
    QString out, err;
    QTextStream so(&out), se(&err);
    const int rc = cli::run({QStringLiteral("tallywise-cli"), QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"),
                             QStringLiteral("--quiet"), QStringLiteral("--option"), QStringLiteral("BoxWordIncludeHeaders=false"),
                             QStringLiteral("--option"), QStringLiteral("BoxWordIncludeFooters=false"), fixture("report.docx"),
                             fixture("report.txt")},
                            so, se);
    so.flush();
    se.flush();
    QVERIFY2(rc == 0, qPrintable(err));
    const QJsonArray files = QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    const QJsonObject docx = files.at(0).toObject(), txt = files.at(1).toObject();
    for (const char* column : {"Only words", "Words & numbers"})
        QCOMPARE(docx.value(QLatin1String(column)).toInt(-1), txt.value(QLatin1String(column)).toInt(-2));
    QCOMPARE(docx.value(QStringLiteral("Pages (MS Office)")).toInt(-1), 1);
    QCOMPARE(docx.value(QStringLiteral("Words (MS Office)")).toInt(-1), 0);
    QVERIFY(txt.value(QStringLiteral("Pages (MS Office)")).isNull());  // "N/A"
}

QTEST_GUILESS_MAIN(TestWordFixtures)
#include "tst_wordfixtures.moc"
