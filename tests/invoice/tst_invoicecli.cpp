// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Invoices from the command line: count --invoice/--invoice-template/--pdf, their usage
// errors, and real runs through LibreOffice: the shipped template to PDF, and a legacy
// .dot template whose tags are split across runs.

#include "WordFixture.h"
#include "cli/CliRun.h"
#include "common/FileContents.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"
#include "testpaths.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using namespace tw::test;
using twtest::pdfText;

namespace {

// count with the given arguments; stderr is no terminal, so it shows no progress, but the notes
// of what was written, which --quiet would leave out.
CliRun count(const QStringList& args)
{
    // Prepends the subcommand. Every test reads the exit code, stdout and stderr from the returned
    // CliRun.
    return runCli(QStringList{QStringLiteral("count")} + args);
}

// A file name that holds a tag and markup characters. Because file names are filled into the
// invoice, the counts of "&lt;%" and "<%" below show that the name went in as text and was not
// taken for a tag.
const QString kHostileName = QStringLiteral("<%total_amount%> & <b>.txt");

} // namespace

class TestInvoiceCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Only usageErrors points TALLYWISE_SOFFICE at a missing program. Clearing it before each test
    // lets the real runs look LibreOffice up in the normal way.
    void init() { qunsetenv("TALLYWISE_SOFFICE"); }
    void usageErrors_data();
    void usageErrors();
    void invoiceIntoFolder();
    void shippedTemplateToPdf();
    void legacyTemplateSplitAcrossRuns();
    void shippedTemplateKeepsItsEndTogether_data();
    void shippedTemplateKeepsItsEndTogether();
    void reportParserModuleMissing();

private:
    // m_home serves as TALLYWISE_HOME, so installed templates go there and not into the user's
    // home. m_work holds the input files and every output, and both folders are removed with the
    // test object.
    QTemporaryDir m_home, m_work;
    QStringList m_files;
    QString out(const QString& name) const { return m_work.filePath(name); }
};

void TestInvoiceCli::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // Set once for the whole run. invoiceIntoFolder checks that the shipped template was installed
    // into this folder.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    m_files = tw::test::copyReportFixtures(m_work.path());
    // Three fixtures plus the hostile file make four files. That is why the PDF shows "Total: 4
    // file(s)" and why m_files.mid(0, 2) leaves out the hostile name.
    QCOMPARE(m_files.size(), 3);
    QFile hostile(m_work.filePath(kHostileName));
    QVERIFY(hostile.open(QIODevice::WriteOnly));
    hostile.write("Tags in a name. Still counted!\n");
    m_files << hostile.fileName();
}

void TestInvoiceCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // A relative name: usageErrors makes m_work the current folder, so an invoice written by
    // mistake would land where the last check looks.
    const QString o = QStringLiteral("usage.docx");
    QTest::newRow("pdf without invoice") << QStringList{"--pdf"} << "--pdf needs --invoice";
    QTest::newRow("template without invoice") << QStringList{"--invoice-template", "t.dotx"}
                                              << "--invoice-template needs --invoice";
    QTest::newRow("missing template") << QStringList{"--invoice", o, "--invoice-template", "/nonexistent/t.dotx"}
                                      << "Report invoice template file doesn't exist! (/nonexistent/t.dotx)";
    QTest::newRow("no template chosen") << QStringList{"--invoice", o, "--option", "EditInvoiceFile.Text="}
                                        << "Please select invoice template file first!";
    // usageErrors creates existing.docx before each row, so only the refusal to overwrite is
    // tested.
    QTest::newRow("existing invoice") << QStringList{"--invoice", "existing.docx"} << "already exists (use --force";
    // The PDF name comes from the invoice name with its suffix changed. usageErrors creates
    // usage.pdf in advance, so --pdf must refuse.
    QTest::newRow("existing pdf") << QStringList{"--invoice", o, "--pdf"} << "usage.pdf already exists";
    // --force gets past the existing PDF. The missing TALLYWISE_SOFFICE program makes the
    // LibreOffice lookup fail even on a machine that has LibreOffice.
    QTest::newRow("pdf without LibreOffice") << QStringList{"--invoice", o, "--pdf", "--force"}
                                             << "Error connecting to LibreOffice! (LibreOffice is not installed";
    QTest::newRow("report template alone") << QStringList{"--template", "default"}
                                           << "--template needs --report or --invoice";
}

void TestInvoiceCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Opening for writing creates the file, empty.
    QFile(out(QStringLiteral("existing.docx"))).open(QIODevice::WriteOnly);
    QFile(out(QStringLiteral("usage.pdf"))).open(QIODevice::WriteOnly);
    qputenv("TALLYWISE_SOFFICE", "/nonexistent/soffice");
    // The current folder stays changed after this test. Later tests use only absolute paths from
    // out().
    QDir::setCurrent(m_work.path());
    const CliRun r = count(args + m_files);
    // Every row, including the missing LibreOffice, must end with exit code 2.
    QCOMPARE(r.rc, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());  // refused before counting
    // The row's invoice must not exist afterwards; rows that name existing.docx or give no
    // --invoice leave usage.docx absent too.
    QVERIFY(!QFileInfo::exists(out(QStringLiteral("usage.docx"))));
}

void TestInvoiceCli::invoiceIntoFolder()
{
    // A folder name with a space. Given a folder, the program chooses the file name, which begins
    // with "Invoice ".
    const QString folder = out(QStringLiteral("invoices here"));
    QVERIFY(QDir().mkpath(folder));
    const CliRun r = count(QStringList{"--invoice", folder} + m_files);
    QCOMPARE(r.rc, 0);
    const QStringList made = QDir(folder).entryList(QDir::Files);
    QCOMPARE(made.size(), 1);
    QVERIFY(made.first().startsWith(QLatin1String("Invoice ")));
    // The folder has no trailing slash, so a '/' joins it to the made name in the expected note.
    QVERIFY2(r.err.contains(QStringLiteral("invoice written: ") + folder + QLatin1Char('/') + made.first()), qPrintable(r.err));
    // The shipped template was installed in the program's folder for the default field value.
    QVERIFY(QFileInfo::exists(m_home.filePath(QStringLiteral("Invoice.dotx"))));
}

void TestInvoiceCli::reportParserModuleMissing()
{
    // A copy of the program that finds the zip module beside itself but not the HTML parser:
    // the invoice fails and says why, no invoice is written, the files are still counted.
    const QString cli = qEnvironmentVariable("TALLYWISE_CLI");
    // TALLYWISE_CLI names the built program. Without it there is nothing to copy, so the test is
    // skipped.
    if (cli.isEmpty())
        QSKIP("TALLYWISE_CLI is not set");
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    // The program is copied into a fresh folder where the only module beside it is the zip module
    // copied next.
    const QString program = bin.filePath(QStringLiteral("tallywise-cli"));
    QVERIFY(QFile::copy(cli, program));
    QVERIFY(QFile::copy(QStringLiteral(TW_MODULE_BUILD_DIR "/tallywise-zip.so"), bin.filePath(QStringLiteral("tallywise-zip.so"))));
    const QString invoice = out(QStringLiteral("no parser.docx"));
    QProcess p;
    // The template comes from the source tree, so the run doesn't depend on an installed default
    // template.
    p.start(program, QStringList{"count", "--format", "csv", "--invoice", invoice, "--invoice-template",
                                 QStringLiteral(TW_SOURCE_DIR "/src/core/reports/resources/Invoice.dotx")}
                         + m_files);
    // A run that hangs fails after 60 seconds.
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(p.exitCode() != 0, qPrintable(err));
    QVERIFY2(err.contains(QLatin1String("report table reader")) && err.contains(QLatin1String("tallywise-libxml2.so not found")),
             qPrintable(err));
    QVERIFY(!QFileInfo::exists(invoice));
    // stdout still names every input file: the failed invoice doesn't stop the counting.
    const QString counted = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& file : std::as_const(m_files))
        QVERIFY2(counted.contains(QFileInfo(file).fileName()), qPrintable(counted));
}

void TestInvoiceCli::shippedTemplateToPdf()
{
    // Skipped when FindSoffice finds no LibreOffice, because a PDF can't be made without it.
    if (FindSoffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    // A name with non-ASCII letters and a space. The PDF is expected beside it with only the
    // suffix changed.
    const QString docx = out(QStringLiteral("Invoice für März.docx"));
    const CliRun r = count(QStringList{"--invoice", docx, "--pdf", "--tax", "20", "--discount", "5", "--currency", "usd",
                                     "--rate", "0.1"}
                         + m_files);
    QVERIFY2(r.rc == 0, qPrintable(r.err));
    const QString pdf = out(QStringLiteral("Invoice für März.pdf"));
    QVERIFY2(r.err.contains(QStringLiteral("PDF written: ") + pdf), qPrintable(r.err));

    // Every tag of the main text replaced; the files table in place.
    const QByteArray document = zipPart(docx, QStringLiteral("word/document.xml"));
    // An escaped "<%" in the main part can come only from the hostile file name; any tag left
    // unreplaced would raise the count above 1.
    QCOMPARE(document.count("&lt;%"), 1);  // the one in the hostile file name
    // Six rows for the header, four files and the totals, in the seven columns of the default
    // table.
    QVERIFY(bodyOutline(document).contains(QStringLiteral("tbl:6x7")));

    const QString text = pdfText(pdf);
    for (const QString& expected : {QStringLiteral("INVOICE"), QStringLiteral("alpha.txt"), QStringLiteral("gamma.txt"),
                                    kHostileName, QStringLiteral("Total: 4 file(s)"), QStringLiteral("Total due"),
                                    QStringLiteral("Tax 20.00 %"), QStringLiteral("0.10 USD")})
        QVERIFY2(text.contains(expected, Qt::CaseInsensitive), qPrintable(expected + QStringLiteral("\n") + text));
    // Likewise, the PDF text holds exactly one "<%", the one in the hostile name.
    QCOMPARE(text.count(QStringLiteral("<%")), 1);
    // The total due as the totals panel has it.
    const QString panelTotal = r.out.section(QStringLiteral("Total amount:"), 1).trimmed().section(QLatin1Char(' '), 0, 0);
    QVERIFY(!panelTotal.isEmpty());
    QVERIFY2(text.contains(panelTotal + QStringLiteral(" USD")), qPrintable(panelTotal + QStringLiteral("\n") + text));
}

void TestInvoiceCli::legacyTemplateSplitAcrossRuns()
{
    if (FindSoffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    // Tags split the way Word leaves them, saved by LibreOffice as a Word 97 template.
    const QByteArray document = wordDocument(QStringLiteral(
        "<w:p><w:r w:rsidR=\"00A1\"><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Due: &lt;%tot</w:t></w:r>"
        "<w:proofErr w:type=\"spellStart\"/><w:r w:rsidR=\"00B2\"><w:t>als_amount_a</w:t></w:r>"
        "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:r w:rsidRPr=\"00C3\"><w:rPr><w:i/></w:rPr><w:t>ll%</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"0\"/><w:proofErr w:type=\"spellEnd\"/><w:r><w:t xml:space=\"preserve\">&gt; "
        "&lt;%curr</w:t></w:r><w:r><w:t>ency%&gt; for &lt;%totals_file_count%&gt; files</w:t></w:r></w:p>"
        "<w:p><w:r><w:t xml:space=\"preserve\">Files: &lt;%files_</w:t></w:r><w:r><w:t>data%&gt;</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Thank you.</w:t></w:r></w:p>"));
    const QString docx = out(QStringLiteral("split source.docx"));
    // The split document is written as a .docx, then converted by LibreOffice into a .dot template
    // with the filter name given.
    QVERIFY(writeZip(docx, wordPackage(kDocxMain, document)));
    const QString dot = out(QStringLiteral("legacy template é.dot"));
    const SofficeResult made = SofficeConvert(docx, QStringLiteral("dot:MS Word 97 Vorlage"), dot);
    QVERIFY2(made.ok(), qPrintable(made.error));

    QFile dotFile(dot);
    QVERIFY(dotFile.open(QIODevice::ReadOnly));
    // The template's bytes are kept so that the check at the end can show the invoice run left it
    // unchanged.
    const QByteArray dotBytes = dotFile.readAll();
    // Closed so the file isn't held open while the CLI reads the template.
    dotFile.close();
    const QString invoice = out(QStringLiteral("from legacy.docx"));
    // Only the first two files are passed, so the hostile name is absent and "for 2 files" is
    // expected.
    const CliRun r = count(QStringList{"--invoice", invoice, "--invoice-template", dot, "--tax", "10", "--rate", "1"}
                         + m_files.mid(0, 2));
    QVERIFY2(r.rc == 0, qPrintable(r.err));
    const QByteArray xml = zipPart(invoice, QStringLiteral("word/document.xml"));
    // Not one escaped "<%" remains, so every tag split across runs, proofing marks and bookmarks
    // was found.
    QVERIFY2(!xml.contains("&lt;%"), xml.constData());
    const QStringList outline = bodyOutline(xml);
    // At least four blocks are needed: the text paragraph, the paragraph before the table, the
    // table, and "Thank you.".
    QVERIFY2(outline.size() >= 4, qPrintable(outline.join(QLatin1Char('\n'))));
    const QString panelTotal = r.out.section(QStringLiteral("Total amount:"), 1).trimmed();  // "NN.NN EUR"
    // The amount tag and the currency tag are joined by a space, so their values read as the
    // panel's "NN.NN EUR".
    QCOMPARE(outline.at(0), QStringLiteral("p:Due: ") + panelTotal + QStringLiteral(" for 2 files"));
    // <%files_data%> split its paragraph: the text before the tag stays, and the table follows as
    // its own block.
    QCOMPARE(outline.at(1), QStringLiteral("p:Files: "));
    // Four rows for the header, two files and the totals.
    QCOMPARE(outline.at(2), QStringLiteral("tbl:4x7"));
    QVERIFY(outline.contains(QStringLiteral("p:Thank you.")));
    // The amount took the formatting of the run where its tag started: bold.
    pugi::xml_document doc;
    QVERIFY(doc.load_string(xml.constData()));
    // The parent of the w:t that holds "Due:" is the run that received the amount.
    const pugi::xml_node amountRun = doc.select_node("//w:t[contains(., 'Due:')]").node().parent();
    QVERIFY(amountRun.child("w:rPr").child("w:b"));
    // The template is left as it was, without a LibreOffice lock file beside it.
    QVERIFY(dotFile.open(QIODevice::ReadOnly));
    QCOMPARE(dotFile.readAll(), dotBytes);
    // LibreOffice lock files begin with a dot, so QDir::Hidden is needed to list them.
    QVERIFY(QDir(m_work.path()).entryList({QStringLiteral(".~lock*")}, QDir::Hidden | QDir::Files).isEmpty());
}

void TestInvoiceCli::shippedTemplateKeepsItsEndTogether_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("pages");
    // Twenty files fit on the one page; more move the closing lines over together.
    QTest::newRow("20 files: one page") << 20 << 1;
    QTest::newRow("24 files: the closing lines on page 2") << 24 << 2;
}

void TestInvoiceCli::shippedTemplateKeepsItsEndTogether()
{
    QFETCH(int, files);
    QFETCH(int, pages);
    if (FindSoffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    // A separate folder for each row, so the two runs count different sets of files.
    const QDir folder(out(QStringLiteral("many-%1").arg(files)));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    for (int i = 1; i <= files; ++i) {
        // Names are zero-padded to two digits (f01 … f24), so they sort in numeric order.
        QFile f(folder.filePath(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("File number " + QByteArray::number(i) + " has some words.");
    }
    const QString docx = out(QStringLiteral("pages-%1.docx").arg(files));
    // Only the folder is passed, so the invoice lists all of its files.
    const CliRun r = count({"--invoice", docx, "--pdf", folder.path()});
    QVERIFY2(r.rc == 0, qPrintable(r.err));
    const QString pdf = out(QStringLiteral("pages-%1.pdf").arg(files));
    QProcess info;
    // pdfinfo must be on the PATH; its "Pages:" line gives the page count.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The newline right after the number keeps a count of 2 from matching a line such as "Pages:
    // 20".
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(text));
    if (pages == 1)
        return;
    // What moved: the closing block, never its last line alone.
    QProcess second;
    // -f 2 extracts text from page 2 to the end, and "-" writes it to stdout.
    second.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), pdf, QStringLiteral("-")});
    QVERIFY(second.waitForFinished(60000));
    const QString page2 = QString::fromUtf8(second.readAllStandardOutput());
    QVERIFY2(page2.contains(QLatin1String("Please transfer")) && page2.contains(QLatin1String("Counted with")),
             qPrintable(page2));
}

QTEST_GUILESS_MAIN(TestInvoiceCli)
#include "tst_invoicecli.moc"
