// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PDF text: reading order, form feeds, hyphens at line ends, and files that cannot be read.
#include "pdfmaker.h"
#include "extractiontest.h"

#include "extraction/PdfText.h"
#include "workflow/Pipeline.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {
// Whitespace is stripped so that texts can be compared character by character while line breaks
// are ignored, since PDF layout decides those.
QString withoutWhitespace(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (!c.isSpace())
            out += c;
    return out;
}
} // namespace

class TestPdfText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void pages_data();
    void pages();
    void unreadable_data();
    void unreadable();
    void noTextLayer();
    void truncatedFile();
    void sameCountsAsText();

private:
    // The built PDF bytes are written under the temporary directory, and the path is returned for
    // extraction.
    QString pdf(const QString& name, const PdfMaker& maker) { return writeTestFile(m_dir.filePath(name), maker.build()); }
    QTemporaryDir m_dir;
};

void TestPdfText::pages_data()
{
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<QString>("text");
    // Each inner list holds one page's lines. The expected text ends every line with "\n" and
    // every page with "\f".
    QTest::newRow("lines")
        << QList<QStringList>{{"First line here", "Second line"}} << "First line here\nSecond line\n\f";
    // A line ending in a hyphen joins the next line with no break, and the hyphen is kept: "well-"
    // and "known" give "well-known".
    QTest::newRow("hyphen at line end stays")
        << QList<QStringList>{{"This is a well-", "known fact and a state-of-the-", "art method."}}
        << "This is a well-known fact and a state-of-the-art method.\n\f";
    // A dash that follows a space is not part of a word, so the line break after "Yes -" stays.
    QTest::newRow("a lone dash is not a broken word") << QList<QStringList>{{"Yes -", "no"}} << "Yes -\nno\n\f";
    // The pieces split by "|" join with no space between them: "Hel|lo" gives "Hello".
    QTest::newRow("font size change inside a word") << QList<QStringList>{{"Hel|lo wor|ld"}} << "Hello world\n\f";
    // The empty second page still contributes its own "\f", which gives the doubled form feed.
    QTest::newRow("form feed after every page")
        << QList<QStringList>{{"Page one"}, {}, {"Page three"}} << "Page one\n\f\fPage three\n\f";
}

void TestPdfText::pages()
{
    QFETCH(QList<QStringList>, pages);
    QFETCH(QString, text);
    PdfMaker maker;
    maker.pages = pages;
    const QString path = pdf(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()), maker);
    Extraction x;
    // Presetting -1 means the comparison to 0 afterwards can only pass if run() sets the field.
    x.usefullChars = -1;
    QCOMPARE(x.run(path), ExtractOutcome::Extracted);
    QCOMPARE(x.res, text);
    QCOMPARE(x.usefullChars, 0);
    QVERIFY(!x.ctx.ExtractionFailed);
}

void TestPdfText::unreadable_data()
{
    PdfMaker text;
    text.pages = {{"Secret text", "more"}, {"page two"}};
    PdfMaker locked = text;
    locked.passwordProtected = true;

    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("automation");
    QTest::newRow("password") << locked.build() << false;
    QTest::newRow("password, automation") << locked.build() << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("not a pdf") << QByteArray("this is plain text, not a PDF document\n").repeated(50) << false;
    QTest::newRow("header only") << QByteArray("%PDF-1.4\n%%EOF\n") << true;
    QTest::newRow("no pages") << PdfMaker().build() << false;
    // The formula makes the 4096 bytes the same on every run, so the header is followed by
    // deterministic nonsense.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) ^ (i >> 3));
    QTest::newRow("binary garbage after a header") << QByteArray("%PDF-1.7\n") + garbage << false;
}

void TestPdfText::unreadable()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, automation);
    // The automation flag from the row goes to the extraction. The checks below must hold with it
    // set and unset.
    Extraction x(automation);
    x.run(writeTestFile(m_dir.filePath(QStringLiteral("bad.pdf")), data));
    // Nothing is shown, the failure is flagged even while serving automation.
    QVERIFY(x.ctx.ExtractionFailed);
    QVERIFY(!x.ctx.ExtractionFailureReason.isEmpty());
    QVERIFY(x.res.isEmpty());
    // Host errors must stay empty: the failure is recorded in the context and its reason, with no
    // text returned.
    QVERIFY(x.host.errors.isEmpty());
}

void TestPdfText::noTextLayer()
{
    PdfMaker maker;
    maker.pages = {{}, {}};
    maker.drawBoxOnEmptyPages = true;
    Extraction x;
    x.run(pdf(QStringLiteral("scan.pdf"), maker));
    // Two pages with drawing but no text give only their two form feeds. This is not a failure,
    // and the host gets exactly one notice.
    QCOMPARE(x.res, QStringLiteral("\f\f"));
    QVERIFY(!x.ctx.ExtractionFailed);
    QCOMPARE(x.host.notices.size(), 1);
}

void TestPdfText::truncatedFile()
{
    // Poppler repairs what it can of a cut file: a result with a form feed per page, or an error.
    PdfMaker maker;
    maker.pages = {{"Some text"}, {"More text"}, {"Last page"}};
    const QByteArray whole = maker.build();
    // The file is cut to 90, 66, 40 and 10 percent, with integer division rounding each length
    // down.
    for (int percent : {90, 66, 40, 10}) {
        const QString path = writeTestFile(m_dir.filePath(QStringLiteral("cut%1.pdf").arg(percent)),
                                           whole.left(whole.size() * percent / 100));
        const PdfTextResult cut = GetPdfText(path);
        // When a cut file still opens, the number of form feeds must equal the page count it
        // reports. Otherwise an error message must be present.
        if (cut.ok)
            QCOMPARE(int(cut.text.count(QLatin1Char('\f'))), cut.pages);
        else
            QVERIFY(!cut.error.isEmpty());
    }
}

void TestPdfText::sameCountsAsText()
{
    // The same text as .txt and as a PDF made from it by LibreOffice counts the same words,
    // numbers and characters; the hyphen chains force line breaks right after hyphens.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test is skipped, not failed, when no soffice executable is on the path.
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QString text = QStringLiteral("The well-known state-of-the-art method costs 12.50 euros (about 13 dollars).\n");
    QStringList chain;
    // Forty words joined by hyphens make one token longer than a line, so the layout has to break
    // right after hyphens.
    for (int i = 0; i < 8; ++i)
        chain << QStringLiteral("alpha") << QStringLiteral("beta") << QStringLiteral("gamma") << QStringLiteral("delta")
              << QStringLiteral("epsilon");
    text += chain.join(QLatin1Char('-')) + QLatin1Char('\n');
    text += QString::fromUtf8("Grüße aus Köln: naïve café, 42 items, 3.14 and 1,000,000!\n");
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("Line %1 has a long-winded, far-reaching, self-evident and up-to-date sentence. ").arg(i);
    text += QLatin1Char('\n');
    const QString txt = m_dir.filePath(QStringLiteral("same.txt"));
    writeTestFile(txt, text.toUtf8());

    // The LibreOffice user profile lives under TALLYWISE_HOME when that is set, and under the
    // temporary directory otherwise.
    const QString home = qEnvironmentVariable("TALLYWISE_HOME", m_dir.path());
    QProcess lo;
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://%1/lo-profile").arg(home), QStringLiteral("--headless"),
                       QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), m_dir.path(), txt});
    // Conversion may take up to 180 seconds. If the PDF is missing, soffice's standard error
    // becomes the failure message.
    QVERIFY(lo.waitForFinished(180000));
    const QString pdfPath = m_dir.filePath(QStringLiteral("same.pdf"));
    QVERIFY2(QFile::exists(pdfPath), lo.readAllStandardError().constData());

    AnalysisSession session;
    // The two files are added in order, so record 0 is the text file and record 1 is the PDF.
    QCOMPARE(session.ProcessFile(txt, true, 0), ProcessOutcome::Added);
    QCOMPARE(session.ProcessFile(pdfPath, true, 0), ProcessOutcome::Added);
    QVERIFY(!session.ctx.ExtractionFailed);
    const TListRecord& a = session.ListRecords[0];
    const TListRecord& b = session.ListRecords[1];
    // Words, words with numbers, characters with and without numbers, and sentences must all match
    // between the two records.
    for (int col : {ColWords, ColWordsNums, ColChars, ColCharsNum, ColSentences})
        QCOMPARE(b.Values[col], a.Values[col]);

    // Character for character, apart from where lines break.
    const PdfTextResult r = GetPdfText(pdfPath);
    QVERIFY(r.ok);
    QCOMPARE(withoutWhitespace(r.text), withoutWhitespace(text));
}

QTEST_GUILESS_MAIN(TestPdfText)
#include "tst_pdftext.moc"
