// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The invoice as a file: a new .docx made from each kind of template (the template left
// as it was, macros left behind, other parts copied unchanged), where it is written and
// when an existing file is replaced, which template a field names, and the failures:
// damaged templates, unwritable places, no LibreOffice, a LibreOffice that hangs.

#include "WordFixture.h"
#include "common/RecordingHost.h"
#include "reports/InvoiceFiller.h"
#include "settings/Paths.h"
#include "reports/ReportResources.h"
#include "reports/ReportRows.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"
#include "batch/Host.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace tw;
using namespace tw::test;

namespace {

// Reads a whole file for byte comparisons; a file that cannot be opened yields a fixed marker
// rather than empty bytes, so an unreadable file never matches an empty expectation.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY inside this void helper returns only from the helper on failure, so the failure is
// recorded but the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Hidden temporary files left in a folder.
QStringList leftovers(const QString& folder)
{
    // QDir::Hidden is needed or dot files would be skipped on Unix, and the filter keeps only
    // names starting with a dot, so the tests' own visible files never count and any dot-file left
    // behind fails the caller's check.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

// The output's styles part is compared with these exact bytes, XML comment included, so any
// rewriting of a part that should be copied shows up as a mismatch.
const QByteArray kStyles = "<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/"
                           "wordprocessingml/2006/main\"><!-- kept as it is --></w:styles>";
// The explicit length of 24 keeps the embedded zero bytes; built from the pointer alone, the array
// would stop at the first zero.
const QByteArray kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR-not-really", 24);

} // namespace

// Qt Test runs each private slot in turn, and each *_data slot feeds rows to the slot of the same
// name; m_home and m_work are temporary folders kept for the whole test case, and m_rs and m_rows
// are filled once in initTestCase and read by every invoice the tests make.
class TestInvoiceFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newDocumentFromTemplate_data();
    void newDocumentFromTemplate();
    void existingFiles();
    void defaultPlace();
    void resolveTemplate_data();
    void resolveTemplate();
    void failures_data();
    void failures();
    void withoutLibreOffice();
    void hungLibreOfficeIsKilled();

private:
    // Builds a zipped Word package in the work folder with a body of two field paragraphs and a
    // closing one, plus a styles part and a picture; with macros it adds a macro project, its
    // relationships and data part, and their content types. It returns an empty string if the zip
    // cannot be written, which callers check.
    QString makeTemplate(const QString& name, const char* mainType, bool macros = false);
    // Wraps MakeInvoice with the fixture's rows and settings, empty statistics and a 60-second
    // LibreOffice timeout; a null host means there is nobody to ask questions.
    InvoiceResult make(const QString& templateFile, const QString& out, IHost* host = nullptr, bool replace = false,
                       bool pdf = false);

    QTemporaryDir m_home, m_work;
    ReportSettings m_rs;
    QVector<TListRecord> m_rows;
};

void TestInvoiceFile::initTestCase()
{
    // The C locale fixes number formatting, so the total is expected as "1.20" with a dot whatever
    // the machine's locale.
    QLocale::setDefault(QLocale::c());
    // Points the program's home at a temporary folder, so defaultPlace can expect the default
    // invoice folder under m_home.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    m_rs = settingsFrom(QStringLiteral("tax=20|rating=4"));
    // The single row built here is the data behind the total and table that
    // newDocumentFromTemplate expects; changing its numbers or the tax setting changes those
    // expectations.
    m_rows = rowsFrom({QStringLiteral("name=a.txt|words=10|chars=50|spaces=9|rate=0.1")}, m_rs.pricing);
}

// Runs before every test function: withoutLibreOffice and hungLibreOfficeIsKilled set this
// variable, and clearing it keeps one test's setting from reaching the next.
void TestInvoiceFile::init() { qunsetenv("TALLYWISE_SOFFICE"); }

QString TestInvoiceFile::makeTemplate(const QString& name, const char* mainType, bool macros)
{
    // The fields sit inside XML text, so their angle brackets are escaped; once decoded, the text
    // reads as the <%...%> field markers.
    const QByteArray document = wordDocument(QStringLiteral(
        "<w:p><w:r><w:t>Total &lt;%totals_amount_all%&gt; &lt;%currency%&gt;</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>&lt;%files_data%&gt;</w:t></w:r></w:p><w:p><w:r><w:t>End</w:t></w:r></w:p><w:sectPr/>"));
    // Left unclosed so the macro branch can append its relationship; the closing tag is added
    // after that branch.
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                      "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId2\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                      "Target=\"media/logo.png\"/>";
    // Parts that must come out byte for byte unchanged; the rId2 relationship above points at the
    // picture.
    Parts more{{QStringLiteral("word/styles.xml"), kStyles}, {QStringLiteral("word/media/logo.png"), kPicture}};
    QString types = QStringLiteral("<Default Extension=\"png\" ContentType=\"image/png\"/><Override "
                                   "PartName=\"/word/styles.xml\" ContentType=\"application/"
                                   "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>");
    // Macro parts are added to the relationships, the part list and the content types together, so
    // the test can check that every trace of them is dropped from the output.
    if (macros) {
        rels += "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
                "Target=\"vbaProject.bin\"/>";
        more += {{QStringLiteral("word/vbaProject.bin"), QByteArray("VBA project bytes")},
                 {QStringLiteral("word/_rels/vbaProject.bin.rels"),
                  "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/"
                  "relationships/wordVbaData\" Target=\"vbaData.xml\"/></Relationships>"},
                 {QStringLiteral("word/vbaData.xml"), QByteArray("<wne:vbaSuppData xmlns:wne=\"urn:x\"/>")}};
        types += QStringLiteral("<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
                                "<Override PartName=\"/word/vbaData.xml\" ContentType=\"application/"
                                "vnd.ms-word.vbaData+xml\"/>");
    }
    rels += "</Relationships>";
    const QString path = m_work.filePath(name);
    if (!writeZip(path, wordPackage(mainType, document, more, types, rels)))
        return QString();
    return path;
}

InvoiceResult TestInvoiceFile::make(const QString& templateFile, const QString& out, IHost* host, bool replace, bool pdf)
{
    InvoiceRequest request;
    request.templateFile = templateFile;
    request.outputFile = out;
    request.replaceExisting = replace;
    request.pdf = pdf;
    request.libreOfficeTimeoutMs = 60000;
    return MakeInvoice(m_rows, TStatistics(), m_rs, request, host);
}

void TestInvoiceFile::newDocumentFromTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mainType");
    QTest::addColumn<bool>("macros");
    QTest::newRow("dotx") << "t.dotx" << kDotxMain << false;
    QTest::newRow("docx") << "t.docx" << kDocxMain << false;
    // The macro-enabled rows pass macros as true, so the result must show that the macro parts
    // stay behind.
    QTest::newRow("dotm") << "t.dotm" << kDotmMain << true;
    // Written out in full because the fixture names no constant for this content type.
    QTest::newRow("docm") << "t.docm" << "application/vnd.ms-word.document.macroEnabled.main+xml" << true;
    // A Word 2007+ template under the old name is read as what it is.
    QTest::newRow("dotx named .dot") << "t.dot" << kDotxMain << false;
}

void TestInvoiceFile::newDocumentFromTemplate()
{
    QFETCH(QString, name);
    QFETCH(QString, mainType);
    QFETCH(bool, macros);
    const QString templ = makeTemplate(name, mainType.toUtf8().constData(), macros);
    QVERIFY(!templ.isEmpty());
    // Snapshot taken before the run, to prove afterwards that the template bytes did not change.
    const QByteArray before = fileBytes(templ);
    // A name with spaces and a non-ASCII letter checks that the output path reaches the disk as
    // given.
    const QString out = m_work.filePath(QStringLiteral("new invoice ") + name + QStringLiteral(" é.docx"));

    const InvoiceResult r = make(templ, out);
    // On failure the message prints pendingText and details, which are the reasons MakeInvoice
    // gives.
    QVERIFY2(r.status == InvoiceResult::Status::Written, qPrintable(r.pendingText + r.details));
    QCOMPARE(r.invoiceFile, out);
    QVERIFY(r.pdfFile.isEmpty());
    QCOMPARE(fileBytes(templ), before);  // the template is never changed

    // A document now; macros stay with the template; other parts exactly as they were.
    const QString types = QString::fromUtf8(zipPart(out, QStringLiteral("[Content_Types].xml")));
    QVERIFY2(types.contains(QLatin1String(kDocxMain)), qPrintable(types));
    // Whatever type the template had, the output's content types hold only the plain document
    // type, with no template, macro or VBA entries.
    QVERIFY(!types.contains(QLatin1String("template")) && !types.contains(QLatin1String("macroEnabled")));
    QVERIFY(!types.contains(QLatin1String("vba")));
    // The exact set of parts in the output: the macro project, its relationships and its data part
    // are absent, while the styles and the picture remain.
    QCOMPARE(zipPartNames(out), (QStringList{"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                             "word/document.xml", "word/media/logo.png", "word/styles.xml"}));
    QVERIFY(!zipPart(out, QStringLiteral("word/_rels/document.xml.rels")).contains("vbaProject"));
    QVERIFY(zipPart(out, QStringLiteral("word/_rels/document.xml.rels")).contains("media/logo.png"));
    QCOMPARE(zipPart(out, QStringLiteral("word/styles.xml")), kStyles);
    QCOMPARE(zipPart(out, QStringLiteral("word/media/logo.png")), kPicture);
    const QByteArray document = zipPart(out, QStringLiteral("word/document.xml"));
    // The total field becomes "1.20" and the currency field "EUR", the files_data paragraph is
    // replaced by a table outlined as "tbl:3x7", and the closing paragraph stays.
    QCOMPARE(bodyOutline(document), (QStringList{"p:Total 1.20 EUR", "tbl:3x7", "p:End"}));
    QVERIFY(leftovers(m_work.path()).isEmpty());
}

void TestInvoiceFile::existingFiles()
{
    const QString templ = makeTemplate(QStringLiteral("e.dotx"), kDotxMain);
    const QString out = m_work.filePath(QStringLiteral("existing.docx"));
    // Known contents to tell whether the file was replaced.
    writeBytes(out, "mine");

    // Each host records the questions it is asked; no keeps its default answer, while yes is set
    // to agree.
    twtest::RecordingHost no, yes;
    yes.yes = true;
    // The order matters: a refusal, then no host at all, then agreement, then replaceExisting,
    // each run against the same output path.
    QCOMPARE(make(templ, out, &no).status, InvoiceResult::Status::Cancelled);
    QCOMPARE(no.questions, QStringList{QStringLiteral("File already exists! Replace?")});
    QCOMPARE(make(templ, out).status, InvoiceResult::Status::Cancelled);  // nobody to ask: not replaced
    QCOMPARE(fileBytes(out), QByteArray("mine"));

    // Only a Yes from the host lets the existing file be replaced.
    QCOMPARE(make(templ, out, &yes).status, InvoiceResult::Status::Written);
    QCOMPARE(yes.questions.size(), 1);
    // A zip archive begins with "PK", so the written invoice has replaced the old text.
    QVERIFY(fileBytes(out).startsWith("PK"));
    // Restores the old contents so the next call has something to replace.
    writeBytes(out, "mine");
    twtest::RecordingHost unasked;
    // With replaceExisting set, the file is overwritten without asking, so the host records no
    // question.
    QCOMPARE(make(templ, out, &unasked, true).status, InvoiceResult::Status::Written);  // settled by the face
    QVERIFY(unasked.questions.isEmpty());
    QVERIFY(fileBytes(out).startsWith("PK"));
    QVERIFY(leftovers(m_work.path()).isEmpty());
}

void TestInvoiceFile::defaultPlace()
{
    const QString templ = makeTemplate(QStringLiteral("d.dotx"), kDotxMain);
    // An empty output path makes MakeInvoice choose the default folder and name.
    const InvoiceResult r = make(templ, QString());
    QCOMPARE(r.status, InvoiceResult::Status::Written);
    const QFileInfo fi(r.invoiceFile);
    QCOMPARE(fi.absolutePath(), QDir(m_home.path()).filePath(QStringLiteral("Tallywise/Invoices")));
    // A date and time, with hyphens in the time part, and an optional numbered suffix for when
    // that name is already taken.
    QVERIFY2(QRegularExpression(QStringLiteral("^Invoice \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d( \\(\\d+\\))?\\.docx$"))
                 .match(fi.fileName())
                 .hasMatch(),
             qPrintable(fi.fileName()));

    // A name already taken (the invoice or its PDF) gets a number.
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 30, 5));
    const QString folder = m_work.filePath(QStringLiteral("names"));
    QVERIFY(QDir().mkpath(folder));
    // With nothing in the folder, the plain timestamped name is chosen.
    QCOMPARE(DefaultInvoiceFile(folder, at), folder + QStringLiteral("/Invoice 2024-03-05 14-30-05.docx"));
    writeBytes(folder + QStringLiteral("/Invoice 2024-03-05 14-30-05.docx"), "x");
    writeBytes(folder + QStringLiteral("/Invoice 2024-03-05 14-30-05 (2).pdf"), "x");
    // The .docx takes the plain name, and the PDF of "(2)" blocks that number too, so the first
    // free name is "(3)".
    QCOMPARE(DefaultInvoiceFile(folder, at), folder + QStringLiteral("/Invoice 2024-03-05 14-30-05 (3).docx"));
    // Only the last extension is replaced; the dots in the folder name and the base name stay.
    QCOMPARE(InvoicePdfFile(QStringLiteral("/a/b.c/x.y.docx")), QStringLiteral("/a/b.c/x.y.pdf"));
}

void TestInvoiceFile::resolveTemplate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("existing");  // file made in the program's folder first
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("path");      // expected, relative to the program's folder unless absolute

    // A field of spaces counts as not chosen, and the resolved path is left empty.
    QTest::newRow("empty") << "  " << "" << int(InvoiceTemplateCheck::NotChosen) << "";
    // The name "Invoice.dot" falls back to the shipped Invoice.dotx when no file of that name
    // exists.
    QTest::newRow("default: the shipped template") << "Invoice.dot" << "" << int(InvoiceTemplateCheck::Ok)
                                                   << "Invoice.dotx";
    QTest::newRow("default: the user's own Invoice.dot wins")
        << "Invoice.dot" << "Invoice.dot" << int(InvoiceTemplateCheck::Ok) << "Invoice.dot";
    QTest::newRow("bare name in the program's folder") << "mine.dotx" << "mine.dotx" << int(InvoiceTemplateCheck::Ok)
                                                       << "mine.dotx";
    QTest::newRow("missing bare name") << "other.dot" << "" << int(InvoiceTemplateCheck::Missing) << "other.dot";
    QTest::newRow("missing full path") << "/nonexistent/x.dotx" << "" << int(InvoiceTemplateCheck::Missing)
                                       << "/nonexistent/x.dotx";
}

void TestInvoiceFile::resolveTemplate()
{
    QFETCH(QString, field);
    QFETCH(QString, existing);
    QFETCH(int, check);
    QFETCH(QString, path);
    QDir program(Paths::programFolder());
    QVERIFY(program.mkpath(QStringLiteral(".")));
    // Every *.dot* file in the program folder is removed for each row, so no row sees a template
    // left by another.
    for (const QString& f : program.entryList({QStringLiteral("*.dot*")}, QDir::Files))
        QVERIFY(program.remove(f));
    if (!existing.isEmpty())
        writeBytes(program.filePath(existing), "template");
    QString resolved;
    QCOMPARE(int(ResolveInvoiceTemplate(field, resolved)), check);
    // Expected paths are made absolute against the program folder and cleaned, the same form the
    // resolver returns.
    QCOMPARE(resolved, path.isEmpty() ? QString() : QDir::cleanPath(program.absoluteFilePath(path)));
    // The fallback must be written out with the shipped template's exact bytes.
    if (path == QLatin1String("Invoice.dotx"))
        QCOMPARE(fileBytes(resolved), ShippedInvoiceTemplate());
}

void TestInvoiceFile::failures_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QByteArray>("templateBytes");  // empty: a good .dotx
    QTest::addColumn<QString>("out");               // relative to the work folder
    QTest::addColumn<QString>("details");           // part of the details

    QTest::newRow("damaged .docx") << "bad.docx" << QByteArray("PK\3\4 damaged") << "o1.docx" << "package";
    QTest::newRow("not a word document") << "sheet.docx" << QByteArray("xlsx") << "o2.docx" << "not a Word document";
    QTest::newRow("output under a file") << "" << QByteArray() << "plain-file/o3.docx" << "plain-file";
    QTest::newRow("output over its own template") << "" << QByteArray() << "good.dotx" << "its own template";
}

void TestInvoiceFile::failures()
{
    QFETCH(QString, templateName);
    QFETCH(QByteArray, templateBytes);
    QFETCH(QString, out);
    QFETCH(QString, details);
    // A regular file named plain-file means the output "plain-file/o3.docx" has no folder that can
    // be made.
    writeBytes(m_work.filePath(QStringLiteral("plain-file")), "a file, not a folder");
    QString templ;
    // An empty templateBytes means a good template, the "xlsx" marker means a zipped package whose
    // main type is a spreadsheet, and anything else is written raw as the template.
    if (templateBytes.isEmpty()) {
        templ = makeTemplate(QStringLiteral("good.dotx"), kDotxMain);
    } else if (templateBytes == "xlsx") {
        templ = m_work.filePath(templateName);
        QVERIFY(writeZip(templ, wordPackage("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                                            "<x/>")));
    } else {
        templ = m_work.filePath(templateName);
        writeBytes(templ, templateBytes);
    }
    const QByteArray templateBefore = fileBytes(templ);
    // Only in the row whose output is the template itself does the output exist afterwards,
    // because it is the template file.
    const bool overTemplate = m_work.filePath(out) == templ;
    twtest::RecordingHost yes;
    yes.yes = true;  // even a Yes to replacing does not give the template away
    const InvoiceResult r = make(templ, m_work.filePath(out), &yes);
    QCOMPARE(r.status, InvoiceResult::Status::Failed);
    QCOMPARE(r.pendingText, kErrorGeneratingInvoice);
    QVERIFY2(r.details.contains(details, Qt::CaseInsensitive), qPrintable(r.details));
    // On failure no output file is created, except where the output path is the template itself.
    QCOMPARE(QFileInfo::exists(m_work.filePath(out)), overTemplate);
    QCOMPARE(fileBytes(templ), templateBefore);
    QVERIFY(leftovers(m_work.path()).isEmpty());

    // A row that does not parse: nothing is written either.
    QVector<TListRecord> rows = m_rows;
    // "ten" is not a number, so the word count cannot be parsed.
    rows[0].setText(ColWords, QStringLiteral("ten"));
    InvoiceRequest request;
    request.templateFile = makeTemplate(QStringLiteral("good.dotx"), kDotxMain);
    request.outputFile = m_work.filePath(QStringLiteral("unparsed.docx"));
    // No host and no replaceExisting are given; unparsed.docx does not exist yet, so there is
    // nothing to ask about.
    const InvoiceResult bad = MakeInvoice(rows, TStatistics(), m_rs, request);
    QCOMPARE(bad.status, InvoiceResult::Status::Failed);
    QCOMPARE(bad.pendingText, kErrorGeneratingInvoice);
    QVERIFY(!QFileInfo::exists(request.outputFile));
    // An empty row list gives NoRows rather than Failed.
    QCOMPARE(MakeInvoice({}, TStatistics(), m_rs, request).status, InvoiceResult::Status::NoRows);

    // A template gone since it was chosen.
    request.templateFile = m_work.filePath(QStringLiteral("gone.dotx"));
    const InvoiceResult gone = MakeInvoice(m_rows, TStatistics(), m_rs, request);
    QCOMPARE(gone.pendingText, kInvoiceTemplateMissing);
    QVERIFY(!QFileInfo::exists(request.outputFile));
}

void TestInvoiceFile::withoutLibreOffice()
{
    // The test needs FindSoffice to report nothing when this setting points at a path that does
    // not exist.
    qputenv("TALLYWISE_SOFFICE", "/nonexistent/soffice");
    QVERIFY(FindSoffice().isEmpty());

    // A legacy template needs LibreOffice: the message names it.
    const QString legacy = m_work.filePath(QStringLiteral("old.dot"));
    // Not a zip package: eight fixed leading bytes padded with zeros to 512 bytes, which
    // MakeInvoice must hand to LibreOffice.
    writeBytes(legacy, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    const InvoiceResult r = make(legacy, m_work.filePath(QStringLiteral("legacy.docx")));
    QCOMPARE(r.status, InvoiceResult::Status::Failed);
    QCOMPARE(r.pendingText, kErrorConnectingLibreOffice);
    QVERIFY2(r.details.contains(QLatin1String("LibreOffice")), qPrintable(r.details));
    QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("legacy.docx"))));

    // The PDF needs it too; the invoice itself is written and kept.
    const QString out = m_work.filePath(QStringLiteral("no pdf.docx"));
    // PDF output is asked for with no LibreOffice: the status is Failed, yet invoiceFile is set
    // and the .docx stays on disk.
    const InvoiceResult p = make(makeTemplate(QStringLiteral("p.dotx"), kDotxMain), out, nullptr, false, true);
    QCOMPARE(p.status, InvoiceResult::Status::Failed);
    QCOMPARE(p.pendingText, kErrorConnectingLibreOffice);
    QCOMPARE(p.invoiceFile, out);
    // A table in the written document shows that filling finished before the PDF step failed.
    QVERIFY(zipPart(out, QStringLiteral("word/document.xml")).contains("<w:tbl>"));
    QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("no pdf.pdf"))));
}

void TestInvoiceFile::hungLibreOfficeIsKilled()
{
    // A stand-in for a LibreOffice that never ends, with a helper process of its own.
    const QString script = m_work.filePath(QStringLiteral("hanging-soffice"));
    const QString pidFile = m_work.filePath(QStringLiteral("helper.pid"));
    // The script starts a background sleep, writes its pid to a file, and waits for it, so it
    // outlives the timeout and leaves a child process to be cleaned up.
    writeBytes(script, QStringLiteral("#!/bin/sh\nsleep 300 &\necho $! > '%1'\nwait\n").arg(pidFile).toUtf8());
    // The script must be executable by the owner to be run as soffice.
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("TALLYWISE_SOFFICE", script.toUtf8());
    const QString input = m_work.filePath(QStringLiteral("in put é.docx"));
    writeBytes(input, "input");

    QElapsedTimer clock;
    clock.start();
    // A one-second timeout against a script that would run for 300 seconds.
    const SofficeResult r = SofficeConvert(input, QStringLiteral("pdf"), m_work.filePath(QStringLiteral("x.pdf")), 1000);
    QCOMPARE(r.status, SofficeResult::Status::TimedOut);
    // Fifteen seconds gives slack over the one-second timeout, yet still fails if the call waited
    // for the sleep to end.
    QVERIFY(clock.elapsed() < 15000);
    QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("x.pdf"))));
    QCOMPARE(fileBytes(input), QByteArray("input"));
    // The helper went with it (gone, or a zombie waiting to be reaped).
    const QByteArray pid = fileBytes(pidFile).trimmed();
    QVERIFY(!pid.isEmpty());
    // Signal 0 only probes whether the pid exists, and a non-zero result means it is gone;
    // otherwise the state " Z " in /proc means a zombie. The check is retried for up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid.toInt(), 0) != 0 || fileBytes(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid))).contains(") Z "), 5000);
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestInvoiceFile)
#include "tst_invoicefile.moc"
