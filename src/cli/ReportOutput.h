#pragma once
// The report outputs of "count": --report (HTML report from a template), --template,
// --stats (statistics export as text or HTML) and --force. Checked before counting, so a
// run never counts for nothing, and written after it.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

namespace tw {
class AnalysisSession;
}

namespace tw::cli {

class ReportOutput {
public:
    ReportOutput();
    void addOptions(QCommandLineParser& p) const;
    // Reads the options; false (message on err) when an output exists without --force or the
    // template cannot be found or read.
    bool prepare(const QCommandLineParser& p, QTextStream& err);
    // Writes the requested outputs; false when one could not be written.
    bool write(const AnalysisSession& session, QTextStream& err) const;

private:
    QCommandLineOption m_report, m_template, m_stats, m_force;
    QString m_reportFile, m_statsFile;
    QString m_templateText;  // empty: the built-in default
};

// The template a --template argument names: "default", a file path, or a template of the
// templates folder by name (extension optional, any case).
bool ResolveTemplateArgument(const QString& arg, QString& text, QString* error);

} // namespace tw::cli
