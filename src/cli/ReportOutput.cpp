// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportOutput.h"

#include "counting/Pricing.h"
#include "io/TextFile.h"
#include "reports/InvoiceFiller.h"
#include "reports/ReportGenerator.h"
#include "settings/Paths.h"
#include "reports/StatisticsExport.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"
#include "reports/TemplateFiles.h"
#include "settings/Options.h"
#include "workflow/Pipeline.h"
#include "workflow/Totals.h"

#include <QFileInfo>

namespace tw::cli {

namespace {
// Option names as the parser knows them.
const QString kReport = QStringLiteral("report");
const QString kTemplate = QStringLiteral("template");
const QString kStats = QStringLiteral("stats");
const QString kForce = QStringLiteral("force");
const QString kInvoice = QStringLiteral("invoice");
const QString kInvoiceTemplate = QStringLiteral("invoice-template");
const QString kPdf = QStringLiteral("pdf");
} // namespace

// text is cleared first, so true with an empty text means the built-in default. The name is tried
// as "default" or the default entry first, then as a file path, then as a template in the
// templates folder. A file that exists but cannot be read fails without falling back to the
// folder.
bool ResolveTemplateArgument(const QString& arg, QString& text, QString* error)
{
    text.clear();
    if (arg.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0 || arg == kDefaultTemplateEntry)
        return true;
    if (QFileInfo(arg).isFile()) {
        if (LoadWideStringFromFile(arg, text, error))
            return true;
        // The loader's own message is kept when it set one.
        if (error && error->isEmpty())
            *error = QStringLiteral("cannot read template %1").arg(arg);
        return false;
    }
    const QString folder = Paths::templatesFolder();
    const QStringList entries = LoadTemplateFiles(folder);
    const int i = FindTemplateByName(entries, arg);
    // Only an index above 0 counts as a found template. A found template that cannot be read and a
    // name not found at all give different messages.
    if (i > 0 && LoadTemplateText(folder, entries.at(i), text))
        return true;
    if (error)
        *error = i > 0 ? QStringLiteral("cannot read template %1").arg(entries.at(i))
                       : QStringLiteral("no template '%1' (neither a file nor a template in %2)").arg(arg, folder);
    return false;
}

// Must run before counting, because it fills the members write() uses. The file checks come first,
// then the invoice options, then the template.
bool ReportOutput::prepare(const QCommandLineParser& p, const Options& o, QTextStream& err,
                           const QVector<NamedOutput>& otherOutputs)
{
    m_reportFile = p.value(kReport);
    m_statsFile = p.value(kStats);
    m_forced = p.isSet(kForce);
    m_invoiceFile.clear();
    if (p.isSet(kInvoice)) {
        const QFileInfo target(p.value(kInvoice));
        // A folder given to --invoice gets the default invoice file name inside it. The path is
        // made absolute, which lets prepareInvoice compare it with the other outputs.
        m_invoiceFile = target.isDir() ? DefaultInvoiceFile(target.absoluteFilePath()) : target.absoluteFilePath();
    }
    // --pdf without --invoice is not taken as wanted here; prepareInvoice reports it as needing
    // --invoice.
    m_pdfWanted = p.isSet(kPdf) && !m_invoiceFile.isEmpty();
    // The PDF name, derived from the invoice file, is checked along with the others, so an
    // existing PDF is refused before counting too. The caller's other outputs join the same check,
    // so they cannot collide with these files either.
    if (!CheckOutputFiles(QVector<NamedOutput>{{QStringLiteral("report"), m_reportFile},
                                               {QStringLiteral("stats"), m_statsFile},
                                               {QStringLiteral("invoice"), m_invoiceFile},
                                               {QStringLiteral("pdf"),
                                                m_pdfWanted ? InvoicePdfFile(m_invoiceFile) : QString()}}
                              + otherOutputs,
                          m_forced, err))
        return false;
    if (!prepareInvoice(p, o, err))
        return false;
    if (p.isSet(kTemplate)) {
        // --template without --report or --invoice is a usage error even when the template would
        // resolve.
        if (m_reportFile.isEmpty() && m_invoiceFile.isEmpty()) {
            err << "tallywise-cli count: --template needs --report or --invoice\n";
            return false;
        }
        QString error;
        if (!ResolveTemplateArgument(p.value(kTemplate), m_templateText, &error)) {
            err << "tallywise-cli count: " << error << "\n";
            return false;
        }
    }
    return true;
}

bool ReportOutput::prepareInvoice(const QCommandLineParser& p, const Options& o, QTextStream& err)
{
    auto fail = [&err](const QString& msg) {
        err << "tallywise-cli count: " << msg << "\n";
        return false;
    };
    // With no invoice, the invoice-only options are errors. When both are set, --pdf is the one
    // named.
    if (m_invoiceFile.isEmpty()) {
        if (p.isSet(kInvoiceTemplate) || p.isSet(kPdf))
            return fail(QStringLiteral("--%1 needs --invoice").arg(p.isSet(kPdf) ? QStringLiteral("pdf")
                                                                                  : QStringLiteral("invoice-template")));
        return true;
    }
    // Both sides are compared as absolute paths, since m_invoiceFile was made absolute in
    // prepare().
    for (const QString& other : {m_reportFile, m_statsFile})
        if (!other.isEmpty() && QFileInfo(other).absoluteFilePath() == m_invoiceFile)
            return fail(QStringLiteral("--invoice names the same file as --report or --stats"));
    if (p.isSet(kInvoiceTemplate)) {
        // On the command line a relative path is taken from the current folder.
        m_invoiceTemplateFile = QFileInfo(p.value(kInvoiceTemplate)).absoluteFilePath();
        if (!QFileInfo(m_invoiceTemplateFile).isFile())
            return fail(kInvoiceTemplateMissing + QStringLiteral(" (") + m_invoiceTemplateFile + QLatin1Char(')'));
    } else {
        // Without --invoice-template the template comes from the saved option.
        // ResolveInvoiceTemplate fills m_invoiceTemplateFile, which the Missing message then
        // shows.
        switch (ResolveInvoiceTemplate(o.text(opt::EditInvoiceFile), m_invoiceTemplateFile)) {
        case InvoiceTemplateCheck::Ok:
            break;
        case InvoiceTemplateCheck::NotChosen:
            return fail(kSelectInvoiceTemplateFirst + QStringLiteral(" (--invoice-template PATH)"));
        case InvoiceTemplateCheck::Missing:
            return fail(kInvoiceTemplateMissing + QStringLiteral(" (") + m_invoiceTemplateFile + QLatin1Char(')'));
        }
    }
    // soffice is looked for now, so a run with --pdf fails before counting rather than after it.
    if (m_pdfWanted && FindSoffice().isEmpty())
        return fail(kErrorConnectingLibreOffice
                    + QStringLiteral(" (LibreOffice is not installed; --pdf needs its soffice program)"));
    return true;
}

bool ReportOutput::writeInvoice(const AnalysisSession& session, QTextStream& err, bool quiet) const
{
    InvoiceRequest request;
    request.templateFile = m_invoiceTemplateFile;
    request.reportTemplate = m_templateText;
    request.outputFile = m_invoiceFile;
    request.replaceExisting = m_forced;  // prepare() refused existing files without --force
    request.pdf = m_pdfWanted;
    // The settings are built from the session's options and its counted rows, the same way as for
    // the report.
    const ReportSettings rs = CurrentReportSettings(session.ctx.options, session.ListRecords, session.GlobalStatistics);
    const InvoiceResult r = MakeInvoice(session.ListRecords, session.GlobalStatistics, rs, request);
    switch (r.status) {
    case InvoiceResult::Status::Written:
        // quiet only silences the notes on success; errors are always printed.
        if (quiet)
            return true;
        err << "tallywise-cli count: invoice written: " << r.invoiceFile << "\n";
        if (!r.pdfFile.isEmpty())
            err << "tallywise-cli count: PDF written: " << r.pdfFile << "\n";
        return true;
    case InvoiceResult::Status::NoRows:
        err << "tallywise-cli count: no file was counted, no invoice written\n";
        return false;
    // A Cancelled result is reported as the invoice file already existing.
    case InvoiceResult::Status::Cancelled:
        err << "tallywise-cli count: " << m_invoiceFile << " already exists (use --force to replace it)\n";
        return false;
    case InvoiceResult::Status::Failed:
        // A Failed result that still names an invoice file first reports that file as written,
        // then prints the error.
        if (!r.invoiceFile.isEmpty())
            err << "tallywise-cli count: invoice written: " << r.invoiceFile << "\n";
        err << "tallywise-cli count: " << r.pendingText << " (" << r.details << ")\n";
        return false;
    }
    return false;
}

// Writes the report, then the statistics, then the invoice. Each requested output is tried even
// after an earlier one failed, and the result is false when any of them failed.
bool ReportOutput::write(const AnalysisSession& session, TextEncoding encoding, bool quiet, QTextStream& err) const
{
    bool ok = true;
    const Options& o = session.ctx.options;
    if (!m_reportFile.isEmpty()) {
        const ReportSettings rs = CurrentReportSettings(o, session.ListRecords, session.GlobalStatistics);
        const ReportResult r =
            GenerateReport(session.ListRecords, session.GlobalStatistics, rs, m_templateText, m_reportFile);
        // Any other status counts as success and prints nothing.
        if (r.status == ReportResult::Status::NoRows) {
            err << "tallywise-cli count: no file was counted, no report written\n";
            ok = false;
        } else if (r.status == ReportResult::Status::Failed) {
            err << "tallywise-cli count: " << r.pendingText << " (" << r.details << ")\n";
            ok = false;
        }
    }
    if (!m_statsFile.isEmpty()) {
        // The format is chosen from the suffix: .htm or .html (in any case) give HTML, anything
        // else gives text.
        const QString suffix = QFileInfo(m_statsFile).suffix().toLower();
        const StatisticsFormat format = suffix == QLatin1String("htm") || suffix == QLatin1String("html")
            ? StatisticsFormat::Html
            : StatisticsFormat::Text;
        const TotalsDisplay panel =
            RefreshOveralStats(session.ListRecords, session.GlobalStatistics, PricingOptions::fromOptions(o));
        StatisticsHtmlTemplate html;
        QString error;
        // The overwrite question was settled by prepare(): no host to ask.
        if (ExportStatistics(format, m_statsFile, StatisticsFields::from(panel, o), html, Paths::programFolder(), nullptr,
                             &error)
                != ExportOutcome::Written
            || !ReencodeTextFile(m_statsFile, encoding, &error)) {
            err << "tallywise-cli count: " << error << "\n";
            ok = false;
        }
    }
    if (!m_invoiceFile.isEmpty() && !writeInvoice(session, err, quiet))
        ok = false;
    // Flushed so the messages appear before the caller prints anything more.
    err.flush();
    return ok;
}

} // namespace tw::cli
