// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Invoice" and "Convert to PDF" in the main window: the questions about the invoice template,
// the invoice made from the list's totals and opened in the desktop's application, its PDF
// made by LibreOffice while the window stays live, and the failures of that conversion.
#include "MainWindowTest.h"

#include "clipboard/Clipboard.h"
#include "common/FileContents.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"
#include "invoice/InvoiceCommand.h"
#include "invoice/WordFixture.h"
#include "options/OptionBinder.h"
#include "progress/ProgressPanel.h"
#include "reports/InvoiceFiller.h"
#include "settings/Paths.h"
#include "stats/StatsPanel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

using namespace tw::gui;
using namespace twtest;

namespace {

// The main text of an invoice, one paragraph a line (those in tables too).
QString invoiceText(const QString& docx)
{
    const QByteArray xml = tw::test::zipPart(docx, QStringLiteral("word/document.xml"));
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        return QStringLiteral("<damaged>");
    QStringList lines;
    for (const pugi::xpath_node& p : doc.select_nodes("//w:body//w:p"))
        lines << tw::test::wordText(p.node());
    return lines.join(QLatin1Char('\n'));
}

// The next error window is closed at once; its message and details are appended to *text.
void expectErrorDetails(QString* text)
{
    DialogHooks::queueDialog(QStringLiteral("TfrmError"), [text](QDialog* d) {
        *text += d->findChild<QLabel*>(QStringLiteral("LabelText"))->text() + QLatin1Char('\n')
            + d->findChild<QPlainTextEdit*>(QStringLiteral("MemoDetails"))->toPlainText();
        return int(QDialog::Rejected);
    });
}

// Leftovers of a run in a folder: hidden temporary siblings, invoices behind a PDF.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList pdfWorkFolders()
{
    return QDir::temp().entryList({QStringLiteral("tallywise-pdf-invoice-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

class TestInvoice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void invoiceFromTheWindow();
    void templateQuestions_data();
    void templateQuestions();
    void pdfFromTheWindow();
    void pdfPlaceAskedFirst();
    void conversionFailures_data();
    void conversionFailures();
    void cancelStopsLibreOffice();

private:
    std::unique_ptr<TfrmMain> countedWindow() { return makeCountedWindow(m_files); }
    InvoiceCommand* command(TfrmMain& w) { return w.findChild<InvoiceCommand*>(); }
    // Runs the action and waits for the run to end; false when it did not end in time.
    bool runAndWait(TfrmMain& w, const char* actionName, int timeoutMs = 300000);
    void setTemplateField(TfrmMain& w, const QString& text)
    {
        QVERIFY(w.binder()->setValue(QStringLiteral("EditInvoiceFile.Text"), text));
    }
    QString panelText(TfrmMain& w, const char* edit) { return w.statsPanel()->edit(edit)->text(); }
    // The number of the panel's total amount ("12.34" of "12.34 EUR").
    QString panelAmount(TfrmMain& w) { return panelText(w, "EditTotalAmount").section(QLatin1Char(' '), 0, 0); }
    QString writeTemplate(const QString& path, const QString& body);

    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/tw invoice home XXXXXX")};
    QTemporaryDir m_work;
    QStringList m_files;
    QList<QUrl> m_opened;
};

void TestInvoice::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid());
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    // Three words and six words, no numbers.
    m_files << m_work.filePath(QStringLiteral("alpha.txt")) << m_work.filePath(QStringLiteral("beta.txt"));
    writeText(m_files[0], "Alpha beta gamma.");
    writeText(m_files[1], "One two three four five. Done");
}

void TestInvoice::init()
{
    DialogHooks::clear();
    m_opened.clear();
    qunsetenv("TALLYWISE_SOFFICE");
    setExternalUrlCatcher([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
}

void TestInvoice::cleanup()
{
    setExternalUrlCatcher(nullptr);
    QVERIFY(!DialogHooks::pending());
}

bool TestInvoice::runAndWait(TfrmMain& w, const char* actionName, int timeoutMs)
{
    QSignalSpy finished(command(w), &InvoiceCommand::finished);
    action(w, actionName)->trigger();
    if (!command(w)->isRunning())
        return true;  // stopped in a dialog, or already over
    return finished.wait(timeoutMs) && !w.controlsLocked();
}

QString TestInvoice::writeTemplate(const QString& path, const QString& body)
{
    tw::test::writeZip(path, tw::test::wordPackage(tw::test::kDotxMain, tw::test::wordDocument(body)));
    return path;
}

void TestInvoice::invoiceFromTheWindow()
{
    auto w = countedWindow();
    QCOMPARE(panelText(*w, "EditWordCountWithNums"), QStringLiteral("9"));
    QVERIFY(action(*w, "AInvoice")->isEnabled());
    QCOMPARE(action(*w, "AInvoice")->shortcut(), QKeySequence(Qt::Key_F12));
    SetClipboardPlainText(QStringLiteral("the user's clipboard"));

    // The field's default names the template shipped with the program.
    QSignalSpy finished(command(*w), &InvoiceCommand::finished);
    QTest::keyClick(w.get(), Qt::Key_F12);
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    QVERIFY(!w->controlsLocked());
    QCOMPARE(m_opened.size(), 1);
    const QString docx = m_opened.first().toLocalFile();
    QCOMPARE(QFileInfo(docx).absolutePath(), tw::InvoicesFolder());
    QVERIFY2(QFileInfo(docx).fileName().startsWith(QLatin1String("Invoice ")) && docx.endsWith(QLatin1String(".docx")),
             qPrintable(docx));
    const QString text = invoiceText(docx);
    for (const QString& part : QStringList{QStringLiteral("Documents: 2\n"), QStringLiteral("Words and numbers: 9"),
                                           QStringLiteral("Total due\n") + panelAmount(*w) + QStringLiteral(" EUR"),
                                           QStringLiteral("alpha.txt"), QStringLiteral("beta.txt")})
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in\n") + text));
    QVERIFY2(!text.contains(QStringLiteral("<%")), qPrintable(text));
    QCOMPARE(GetClipboardPlainText(), QStringLiteral("the user's clipboard"));
    QVERIFY(DialogHooks::messages().isEmpty());

    // A second invoice never replaces the first. Without an application to open it, the user
    // is told where it is.
    setExternalUrlCatcher([this](const QUrl& url) {
        m_opened << url;
        return false;
    });
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
    QVERIFY(runAndWait(*w, "AInvoice"));
    QCOMPARE(m_opened.size(), 2);
    QVERIFY(m_opened.at(1) != m_opened.at(0));
    QVERIFY(QFileInfo::exists(docx));
    QCOMPARE(DialogHooks::messages(),
             QStringList{QStringLiteral("The invoice was saved as %1, but no application could "
                                        "open it.")
                             .arg(m_opened.at(1).toLocalFile())});
}

void TestInvoice::templateQuestions_data()
{
    QTest::addColumn<QString>("field");   // "<work>/" and "<program>/" stand for the folders
    QTest::addColumn<QString>("chosen");  // what the open dialog returns; "-" when it is not shown
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("made");  // expected text of the invoice; empty: none made
    const QString select = tw::kSelectInvoiceTemplateFirst;
    const QString missing = tw::kInvoiceTemplateMissing;
    QTest::newRow("empty field, cancelled") << ""
                                            << "" << QStringList{select} << "";
    QTest::newRow("empty field, chosen") << "  "
                                         << "<work>/mine.dotx" << QStringList{select} << "9 words in EUR";
    QTest::newRow("missing file, cancelled") << "<work>/gone.dotx"
                                             << "" << QStringList{missing} << "";
    QTest::newRow("missing file, chosen") << "<work>/gone.dotx"
                                          << "<work>/mine.dotx" << QStringList{missing} << "9 words in EUR";
    QTest::newRow("bare name: the program's folder") << "bare.dotx"
                                                     << "-" << QStringList() << "2 files";
    QTest::newRow("full path elsewhere") << "<work>/mine.dotx"
                                         << "-" << QStringList() << "9 words in EUR";
}

void TestInvoice::templateQuestions()
{
    QFETCH(QString, field);
    QFETCH(QString, chosen);
    QFETCH(QStringList, messages);
    QFETCH(QString, made);
    auto expand = [this](QString s) {
        s.replace(QStringLiteral("<work>"), m_work.path());
        return s.replace(QStringLiteral("<program>"), tw::Paths::programFolder());
    };
    writeTemplate(
        m_work.filePath(QStringLiteral("mine.dotx")),
        QStringLiteral(
            "<w:p><w:r><w:t>&lt;%totals_words_with_numbers%&gt; words in &lt;%currency%&gt;</w:t></w:r></w:p>"));
    QVERIFY(QDir().mkpath(tw::Paths::programFolder()));
    writeTemplate(QDir(tw::Paths::programFolder()).filePath(QStringLiteral("bare.dotx")),
                  QStringLiteral("<w:p><w:r><w:t>&lt;%totals_file_count%&gt; files</w:t></w:r></w:p>"));

    auto w = countedWindow();
    setTemplateField(*w, expand(field));
    for (int i = 0; i < messages.size(); ++i)
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
    if (chosen != QLatin1String("-"))
        DialogHooks::queueFileName(expand(chosen));
    QVERIFY(runAndWait(*w, "AInvoice"));
    QCOMPARE(DialogHooks::messages(), messages);
    if (made.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(invoiceText(m_opened.first().toLocalFile()), made);
    // The chosen template is the field's from now on.
    if (!chosen.isEmpty() && chosen != QLatin1String("-"))
        QCOMPARE(w->binder()->value(QStringLiteral("EditInvoiceFile.Text")).toString(), expand(chosen));
}

void TestInvoice::pdfFromTheWindow()
{
    if (tw::FindSoffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    auto w = countedWindow();
    QCOMPARE(action(*w, "AConvertToPDF")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    const QString folder = m_work.filePath(QStringLiteral("pdf out"));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = QDir(folder).filePath(QStringLiteral("Rechnung März.pdf"));
    const QStringList workBefore = pdfWorkFolders();

    // While LibreOffice converts, the window is locked but live: its events keep running and
    // its progress panel tells what happens.
    InvoiceCommand* cmd = command(*w);
    auto* progress = w->findChild<ProgressPanel*>(QStringLiteral("PanelProgresInfo"));
    auto* label = progress->findChild<QLabel*>(QStringLiteral("LabelProgress"));
    int ticksWhileConverting = 0;
    QStringList stepsShown;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        if (!cmd->isRunning())
            return;
        ++ticksWhileConverting;
        if (!label->text().isEmpty() && !stepsShown.contains(label->text()))
            stepsShown << label->text();
        QVERIFY(w->controlsLocked());
        QVERIFY(progress->isVisible());
        QVERIFY(progress->cancelButton()->isEnabled());
    });
    tick.start(20);

    QSignalSpy finished(cmd, &InvoiceCommand::finished);
    DialogHooks::queueFileName(pdf.chopped(4));  // typed without the extension
    action(*w, "AConvertToPDF")->trigger();
    QVERIFY(cmd->isRunning());  // the command returned while the work goes on
    QVERIFY(finished.wait(300000));
    tick.stop();
    QVERIFY2(ticksWhileConverting >= 5, qPrintable(QString::number(ticksWhileConverting)));
    QVERIFY2(stepsShown.contains(tw::kConvertingInvoiceToPdf), qPrintable(stepsShown.join(QLatin1Char('|'))));
    QVERIFY(!w->controlsLocked());
    QVERIFY(!progress->isVisible());

    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    QVERIFY(fileBytes(pdf).startsWith("%PDF-"));
    const QString text = pdfText(pdf);
    for (const QString& part : QStringList{QStringLiteral("Words and numbers: 9"), QStringLiteral("alpha.txt"),
                                           QStringLiteral("beta.txt"), panelAmount(*w) + QStringLiteral(" EUR")})
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in\n") + text));
    // Only the PDF is left where it was asked for; the invoice behind it is gone.
    QCOMPARE(entries(folder), QStringList{QFileInfo(pdf).fileName()});
    QCOMPARE(pdfWorkFolders(), workBefore);
    QVERIFY(DialogHooks::messages().isEmpty());
}

void TestInvoice::pdfPlaceAskedFirst()
{
    auto w = countedWindow();
    const QString pdf = m_work.filePath(QStringLiteral("existing.pdf"));
    writeText(pdf, "not to be lost");
    // Cancelled place, then No to replacing: nothing runs.
    DialogHooks::queueFileName(QString());
    QVERIFY(runAndWait(*w, "AConvertToPDF"));
    DialogHooks::queueFileName(pdf);
    DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
    QVERIFY(runAndWait(*w, "AConvertToPDF"));
    QCOMPARE(DialogHooks::messages(), QStringList{QStringLiteral("File already exists! Replace?")});
    QCOMPARE(fileBytes(pdf), QByteArray("not to be lost"));
    QVERIFY(m_opened.isEmpty());
}

void TestInvoice::conversionFailures_data()
{
    QTest::addColumn<QString>("soffice");  // TALLYWISE_SOFFICE; "<failing>" is a script that converts nothing
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    QTest::newRow("no LibreOffice") << "/nonexistent/soffice" << tw::kErrorConnectingLibreOffice
                                    << "LibreOffice is not installed";
    QTest::newRow("conversion fails") << "<failing>" << tw::kErrorConvertingInvoiceToPdf << "could not convert";
}

void TestInvoice::conversionFailures()
{
    QFETCH(QString, soffice);
    QFETCH(QString, message);
    QFETCH(QString, details);
    if (soffice == QLatin1String("<failing>")) {
        soffice = m_work.filePath(QStringLiteral("failing soffice"));
        writeText(soffice, "#!/bin/sh\necho 'Error: source file could not be loaded' >&2\nexit 1\n");
        QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("TALLYWISE_SOFFICE", soffice.toUtf8());
    auto w = countedWindow();
    const QString folder = m_work.filePath(QStringLiteral("failures ") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = QDir(folder).filePath(QStringLiteral("invoice.pdf"));
    writeText(pdf, "the earlier PDF");
    const QStringList workBefore = pdfWorkFolders();

    QString shown;
    expectErrorDetails(&shown);
    DialogHooks::queueFileName(pdf);
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
    QVERIFY(runAndWait(*w, "AConvertToPDF"));
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY2(shown.contains(details), qPrintable(shown));
    // Nothing opened, nothing half-written: the earlier file stands alone as it was.
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(fileBytes(pdf), QByteArray("the earlier PDF"));
    QCOMPARE(entries(folder), QStringList{QStringLiteral("invoice.pdf")});
    QCOMPARE(pdfWorkFolders(), workBefore);
    // The window works again: an invoice without a PDF needs no LibreOffice.
    QVERIFY(!w->controlsLocked());
    QVERIFY(runAndWait(*w, "AInvoice"));
    QCOMPARE(m_opened.size(), 1);
}

void TestInvoice::cancelStopsLibreOffice()
{
    // A LibreOffice that never finishes; its process id tells whether it was stopped.
    const QString pidFile = m_work.filePath(QStringLiteral("hanging.pid"));
    const QString soffice = m_work.filePath(QStringLiteral("hanging soffice"));
    writeText(soffice, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 600\n");
    QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TALLYWISE_SOFFICE", soffice.toUtf8());
    QFile::remove(pidFile);
    auto w = countedWindow();
    const QString folder = m_work.filePath(QStringLiteral("cancelled"));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = QDir(folder).filePath(QStringLiteral("never.pdf"));
    const QStringList workBefore = pdfWorkFolders();

    QSignalSpy finished(command(*w), &InvoiceCommand::finished);
    DialogHooks::queueFileName(pdf);
    action(*w, "AConvertToPDF")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
    auto* progress = w->findChild<ProgressPanel*>(QStringLiteral("PanelProgresInfo"));
    QVERIFY(progress->isVisible());
    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QVERIFY(!w->controlsLocked());
    // Stopped: no error, nothing opened, nothing written, no process left.
    QVERIFY(m_opened.isEmpty());
    QVERIFY(DialogHooks::messages().isEmpty());
    QCOMPARE(entries(folder), QStringList());
    QCOMPARE(pdfWorkFolders(), workBefore);
    const QByteArray pid = fileBytes(pidFile).trimmed();
    QVERIFY(!pid.isEmpty());
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)));

    // The next run is not cancelled by the last one's button.
    qunsetenv("TALLYWISE_SOFFICE");
    QVERIFY(runAndWait(*w, "AInvoice"));
    QCOMPARE(m_opened.size(), 1);
}

QTEST_MAIN(TestInvoice)
#include "tst_invoice.moc"
