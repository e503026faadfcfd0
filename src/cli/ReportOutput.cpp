#include "ReportOutput.h"

#include "counting/Pricing.h"
#include "extraction/TextFile.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportPaths.h"
#include "reports/StatisticsExport.h"
#include "reports/TemplateFiles.h"
#include "workflow/Pipeline.h"
#include "workflow/Totals.h"

#include <QFileInfo>

namespace tw::cli {

ReportOutput::ReportOutput()
    : m_report(QStringLiteral("report"),
               QStringLiteral("Write the HTML report of the files read to FILE (default template unless --template)."),
               QStringLiteral("FILE")),
      m_template(QStringLiteral("template"),
                 QStringLiteral("Report template: 'default', a template of the templates folder by name "
                                "(see 'tallywise-cli templates list') or a file path."),
                 QStringLiteral("NAME|PATH")),
      m_stats(QStringList{QStringLiteral("stats"), QStringLiteral("stats-export")},
              QStringLiteral("Export the statistics panel to FILE: HTML for .htm/.html, else text (templates "
                             "Statistics.htm / Statistics.txt of the program folder when present)."),
              QStringLiteral("FILE")),
      m_force(QStringLiteral("force"), QStringLiteral("Replace existing --report / --stats files."))
{
}

void ReportOutput::addOptions(QCommandLineParser& p) const { p.addOptions({m_report, m_template, m_stats, m_force}); }

bool ResolveTemplateArgument(const QString& arg, QString& text, QString* error)
{
    text.clear();
    if (arg.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0 || arg == kDefaultTemplateEntry)
        return true;
    if (QFileInfo(arg).isFile()) {
        if (LoadWideStringFromFile(arg, text, error))
            return true;
        if (error && error->isEmpty())
            *error = QStringLiteral("cannot read template %1").arg(arg);
        return false;
    }
    const QString folder = TemplatesFolder();
    const QStringList entries = LoadTemplateFiles(folder);
    const int i = FindTemplateByName(entries, arg);
    if (i > 0 && LoadTemplateText(folder, entries.at(i), text))
        return true;
    if (error)
        *error = i > 0 ? QStringLiteral("cannot read template %1").arg(entries.at(i))
                       : QStringLiteral("no template '%1' (neither a file nor a template in %2)").arg(arg, folder);
    return false;
}

bool ReportOutput::prepare(const QCommandLineParser& p, QTextStream& err)
{
    m_reportFile = p.value(m_report);
    m_statsFile = p.value(m_stats);
    const bool force = p.isSet(m_force);
    for (const QString& file : {m_reportFile, m_statsFile}) {
        if (file.isEmpty())
            continue;
        const QFileInfo fi(file);
        if (fi.isDir() || (fi.exists() && !force)) {
            err << "tallywise-cli count: " << file
                << (fi.isDir() ? " is a folder\n" : " already exists (use --force to replace it)\n");
            return false;
        }
    }
    if (!m_reportFile.isEmpty() && m_reportFile == m_statsFile) {
        err << "tallywise-cli count: --report and --stats name the same file\n";
        return false;
    }
    if (p.isSet(m_template)) {
        if (m_reportFile.isEmpty()) {
            err << "tallywise-cli count: --template needs --report\n";
            return false;
        }
        QString error;
        if (!ResolveTemplateArgument(p.value(m_template), m_templateText, &error)) {
            err << "tallywise-cli count: " << error << "\n";
            return false;
        }
    }
    return true;
}

bool ReportOutput::write(const AnalysisSession& session, QTextStream& err) const
{
    bool ok = true;
    const Options& o = session.ctx.options;
    if (!m_reportFile.isEmpty()) {
        const ReportSettings rs = CurrentReportSettings(o, session.ListRecords, session.GlobalStatistics);
        const ReportResult r =
            GenerateReport(session.ListRecords, session.GlobalStatistics, rs, m_templateText, m_reportFile);
        if (r.status == ReportResult::Status::NoRows) {
            err << "tallywise-cli count: no file was counted, no report written\n";
            ok = false;
        } else if (r.status == ReportResult::Status::Failed) {
            err << "tallywise-cli count: " << r.pendingText << " (" << r.details << ")\n";
            ok = false;
        }
    }
    if (!m_statsFile.isEmpty()) {
        const QString suffix = QFileInfo(m_statsFile).suffix().toLower();
        const StatisticsFormat format = suffix == QLatin1String("htm") || suffix == QLatin1String("html")
            ? StatisticsFormat::Html
            : StatisticsFormat::Text;
        const TotalsDisplay panel =
            RefreshOveralStats(session.ListRecords, session.GlobalStatistics, PricingOptions::fromOptions(o));
        StatisticsHtmlTemplate html;
        QString error;
        // The overwrite question was settled by prepare(): no host to ask.
        if (ExportStatistics(format, m_statsFile, StatisticsFields::from(panel, o), html, ProgramFolder(), nullptr,
                             &error)
            != ExportOutcome::Written) {
            err << "tallywise-cli count: " << error << "\n";
            ok = false;
        }
    }
    err.flush();
    return ok;
}

} // namespace tw::cli
