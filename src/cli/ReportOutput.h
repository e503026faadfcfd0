// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report outputs of "count": --report (HTML report from a template), --template,
// --stats (statistics export as text or HTML), --invoice (a .docx made from an invoice
// template, --invoice-template, --pdf) and --force. Checked before counting, so a run
// never counts for nothing, and written after it.

#include "OutputFiles.h"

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
    // Reads the options; false (message on err) when an output (also one of otherOutputs)
    // exists without --force, two name the same file, a template cannot be found or read, or
    // --pdf has no LibreOffice to work with. o gives the invoice template field when
    // --invoice-template is not given.
    bool prepare(const QCommandLineParser& p, const Options& o, QTextStream& err,
                 const QVector<NamedOutput>& otherOutputs = {});
    // Writes the requested outputs (the statistics export in encoding); false when one could
    // not be written. quiet: no note of what was written.
    bool write(const AnalysisSession& session, TextEncoding encoding, bool quiet, QTextStream& err) const;

private:
    bool prepareInvoice(const QCommandLineParser& p, const Options& o, QTextStream& err);
    bool writeInvoice(const AnalysisSession& session, QTextStream& err, bool quiet) const;

    QString m_reportFile, m_statsFile, m_invoiceFile, m_invoiceTemplateFile;
    bool m_forced = false;
    bool m_pdfWanted = false;
    QString m_templateText;  // empty: the built-in default
};

// The template a --template argument names: "default", a file path, or a template of the
// templates folder by name (extension optional, any case).
bool ResolveTemplateArgument(const QString& arg, QString& text, QString* error);

} // namespace tw::cli
