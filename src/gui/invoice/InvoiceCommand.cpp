// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InvoiceCommand.h"

#include "dialogs/ErrorDialog.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"
#include "progress/ProgressPanel.h"
#include "reports/InvoiceFiller.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportSettingsPage.h"
#include "reports/StatisticsExport.h"
#include "settings/Paths.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"
#include "stats/TranslationAnalysisCommand.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace tw::gui {

namespace {

const QString kInvoiceFileOption = QStringLiteral("EditInvoiceFile.Text");

// What one run hands from the interface thread to the worker and back.
struct InvoiceRun {
    tw::InvoiceRequest request;
    std::unique_ptr<QTemporaryDir> work;  // holds the invoice behind a PDF until the run ends
    tw::InvoiceResult result;
};

}  // namespace

InvoiceCommand::InvoiceCommand(TfrmMain* window) : QObject(window), m_window(window)
{
    connect(window->progressPanel(), &ProgressPanel::cancelClicked, this, [this] {
        if (m_running)
            m_cancel.store(true);
    });
    // The window waits for its worker when it goes: a conversion under way must not hold it up.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_cancel.store(true); });
}

bool InvoiceCommand::chooseTemplate()
{
    // FormDlg as the field's "..." button shows it; it puts the chosen file into the field.
    const QString before = templateField();
    m_window->reportSettings()->BtnReportBrowseClick();
    return templateField() != before;
}

QString InvoiceCommand::templateField() const
{
    return m_window->binder()->value(kInvoiceFileOption).toString();
}

QString InvoiceCommand::settleTemplate()
{
    QString path;
    tw::InvoiceTemplateCheck check = tw::ResolveInvoiceTemplate(templateField(), path);
    if (check == tw::InvoiceTemplateCheck::NotChosen) {
        AppMessageBox(tw::kSelectInvoiceTemplateFirst, QMessageBox::Warning);
        if (!chooseTemplate())
            return QString();
        check = tw::ResolveInvoiceTemplate(templateField(), path);
    }
    if (check == tw::InvoiceTemplateCheck::Missing) {
        AppMessageBox(tw::kInvoiceTemplateMissing, QMessageBox::Critical);
        if (!chooseTemplate())
            return QString();
        tw::ResolveInvoiceTemplate(templateField(), path);
    }
    return path;
}

QString InvoiceCommand::choosePdfFile()
{
    // Proposed where the invoices go; the dialog starts there only when the folder exists.
    tw::Paths::ensureFolder(tw::InvoicesFolder());
    const QString proposed = tw::InvoicePdfFile(tw::DefaultInvoiceFile());
    QString file =
        saveFileName(m_window, QStringLiteral("Save invoice as PDF"), proposed, QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty())
        return QString();
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    file = QFileInfo(file).absoluteFilePath();
    if (QFileInfo::exists(file) && !AppQuestion(tw::kFileExistsQuestion))
        return QString();
    return file;
}

void InvoiceCommand::run(bool pdf)
{
    if (m_running || m_window->controlsLocked())
        return;
    auto job = std::make_shared<InvoiceRun>();
    job->request.templateFile = settleTemplate();
    if (job->request.templateFile.isEmpty())
        return;
    if (pdf) {
        job->request.pdfFile = choosePdfFile();
        if (job->request.pdfFile.isEmpty())
            return;
        // The invoice behind the PDF is a step only: it goes when the run ends.
        job->work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallywise-pdf-invoice-XXXXXX"));
        if (!job->work->isValid()) {
            showError(tw::kErrorGeneratingInvoice, job->work->errorString());
            return;
        }
        job->request.outputFile = job->work->filePath(QStringLiteral("Invoice.docx"));
        job->request.pdf = true;
        job->request.replaceExisting = true;  // the user has answered for the PDF
    }
    // HTMLReport: the template chosen on the "Report" page (empty: the built-in one).
    job->request.reportTemplate = m_window->reportSettings()->templateText();
    m_cancel.store(false);
    job->request.cancel = &m_cancel;

    tw::AnalysisSession& session = m_window->session();
    BatchRunner* host = m_window->batch();
    const auto analysis = m_window->translationAnalysis() ? m_window->translationAnalysis()->reportAnalysis() : nullptr;
    const bool started = m_window->runBatch([job, &session, host, analysis] {
        // What is being made: the PDF, or the invoice from its template.
        host->ShowFileName(job->request.pdf ? job->request.pdfFile : job->request.templateFile);
        tw::ReportSettings rs =
            tw::CurrentReportSettings(session.ctx.options, session.ListRecords, session.GlobalStatistics);
        rs.analysis = analysis;
        job->result = tw::MakeInvoice(session.ListRecords, session.GlobalStatistics, rs, job->request, host);
    });
    if (!started)
        return;
    m_running = true;
    auto* once = new QObject(this);
    connect(m_window, &TfrmMain::batchFinished, once, [this, job, once] {
        once->deleteLater();
        m_running = false;
        const tw::InvoiceResult& r = job->result;
        switch (r.status) {
        case tw::InvoiceResult::Status::Written: {
            const QString file = job->request.pdf ? r.pdfFile : r.invoiceFile;
            // Made in a folder the user did not pick: without an application it would go unseen.
            if (!openExternalUrl(QUrl::fromLocalFile(file)))
                AppMessageBox(QStringLiteral("The invoice was saved as %1, but no application could open it.")
                                  .arg(QDir::toNativeSeparators(file)),
                              QMessageBox::Information);
            break;
        }
        case tw::InvoiceResult::Status::NoRows:
        case tw::InvoiceResult::Status::Cancelled: break;
        case tw::InvoiceResult::Status::Failed: showError(r.pendingText, r.details); break;
        }
        job->work.reset();
        emit finished();
    });
}

}  // namespace tw::gui
