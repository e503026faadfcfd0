#pragma once
// The report outputs of "count": --report (HTML report from a template), --template,
// --stats (statistics export as text or HTML), --invoice (a .docx made from an invoice
// template, --invoice-template, --pdf) and --force. Checked before counting, so a run
// never counts for nothing, and written after it.

#include "OutputFiles.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

namespace tw {
class AnalysisSession;
class Options;
}

namespace tw::cli {

class ReportOutput {
public:
    ReportOutput();
    void addOptions(QCommandLineParser& p) const;
    // Reads the options; false (message on err) when an output (also one of otherOutputs)
    // exists without --force, two name the same file, a template cannot be found or read, or
    // --pdf has no LibreOffice to work with. o gives the invoice template field when
    // --invoice-template is not given.
    bool prepare(const QCommandLineParser& p, const Options& o, QTextStream& err,
                 const QVector<NamedOutput>& otherOutputs = {});
    // Writes the requested outputs; false when one could not be written.
    bool write(const AnalysisSession& session, QTextStream& err) const;

private:
    bool prepareInvoice(const QCommandLineParser& p, const Options& o, QTextStream& err);
    bool writeInvoice(const AnalysisSession& session, QTextStream& err) const;

    QCommandLineOption m_report, m_template, m_stats, m_force, m_invoice, m_invoiceTemplate, m_pdf;
    QString m_reportFile, m_statsFile, m_invoiceFile, m_invoiceTemplateFile;
    bool m_forced = false;
    bool m_pdfWanted = false;
    QString m_templateText;  // empty: the built-in default
};

// The template a --template argument names: "default", a file path, or a template of the
// templates folder by name (extension optional, any case).
bool ResolveTemplateArgument(const QString& arg, QString& text, QString* error);

} // namespace tw::cli
