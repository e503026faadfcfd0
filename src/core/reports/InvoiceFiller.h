// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Invoices: a new word-processor document made from an invoice template, with the invoice
// tags replaced by the settings and the totals of the checked files and <%files_data%> by
// the report's table, saved as a new .docx; optionally converted to PDF beside it. The
// template itself is never changed. Showing the result is the face's business.

#include "ReportSettings.h"
#include "counting/Records.h"
#include "counting/Statistics.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <atomic>

namespace tw {

class IHost;

extern const QString kSelectInvoiceTemplateFirst;   // "Please select invoice template file first!"
extern const QString kInvoiceTemplateMissing;       // "Report invoice template file doesn't exist!"
extern const QString kErrorGeneratingInvoice;       // "Error generating invoice!"
extern const QString kErrorConnectingLibreOffice;   // "Error connecting to LibreOffice!"
extern const QString kErrorConvertingInvoiceToPdf;  // "Error converting invoice to PDF!"
extern const QString kMakingInvoice;                // "Making the invoice..."
extern const QString kConvertingInvoiceToPdf;       // "Converting the invoice to PDF..."

// The default value of the invoice template field, and the template shipped for it.
extern const QString kDefaultInvoiceTemplateName;     // "Invoice.dot"
extern const QString kShippedInvoiceTemplateName;     // "Invoice.dotx"

enum class InvoiceTemplateCheck { Ok, NotChosen, Missing };

// The template file the invoice template field names. A relative name is taken from the
// program's folder. The default "Invoice.dot", when no such file is there, is the
// template shipped with the program, "Invoice.dotx" in the program's folder, written
// there from the program's resources when missing. path receives the absolute path (also
// when the file is missing, for the message).
InvoiceTemplateCheck ResolveInvoiceTemplate(const QString& field, QString& path);

// Writes the shipped template (ShippedInvoiceTemplate) to the program's folder when missing.
bool InstallShippedInvoiceTemplate(QString* path = nullptr, QString* error = nullptr);

// <documents>/Tallywise/Invoices.
QString InvoicesFolder();
// "Invoice yyyy-MM-dd HH-mm-ss.docx" in folder, with " (2)", " (3)"... when that is taken.
QString DefaultInvoiceFile(const QString& folder = InvoicesFolder(), const QDateTime& now = QDateTime::currentDateTime());
// The PDF beside an invoice: same name, extension .pdf.
QString InvoicePdfFile(const QString& invoiceFile);

struct InvoiceRequest {
    QString templateFile;          // resolved (ResolveInvoiceTemplate)
    QString reportTemplate;        // the current report template's text; empty: the default one
    QString outputFile;            // empty: DefaultInvoiceFile() (folder created when needed)
    bool replaceExisting = false;  // true: the face has settled replacing an existing file
    bool pdf = false;              // also convert the invoice to PDF
    QString pdfFile;               // where the PDF goes; empty: beside the invoice (InvoicePdfFile)
    int libreOfficeTimeoutMs = 180000;
    const std::atomic_bool* cancel = nullptr;  // set: LibreOffice is stopped, the run ends Cancelled
};

struct InvoiceResult {
    enum class Status {
        Written,    // invoiceFile (and pdfFile when asked) written
        NoRows,     // empty list: nothing made
        Cancelled,  // an existing file was not to be replaced, or the request's cancel was set
        Failed,     // pendingText / details say why; invoiceFile is set when the .docx was written
    };
    Status status = Status::NoRows;
    QString invoiceFile;
    QString pdfFile;
    QString pendingText;
    QString details;
};

// Makes the invoice. Existing output files are replaced only when the request says so or
// host answers "File already exists! Replace?" with Yes (no host: not replaced). host also
// hears which step runs (DoProgress), for a face that shows it.
InvoiceResult MakeInvoice(const QVector<TListRecord>& rows, const TStatistics& global, const ReportSettings& rs,
                          const InvoiceRequest& request, IHost* host = nullptr);

// Fills a WordprocessingML main document part (XML bytes) in place: the invoice tags in
// their order, then every <%files_data%> replaced by a table of the report. fontHalfPoints
// is the document's default font size (for the table's column widths). False with a
// reason when the part is not a readable WordprocessingML document.
struct ReportTable;
bool FillInvoiceDocument(QByteArray& documentXml, const ReportSettings& rs, const TTotals& totals,
                         const ReportTable& table, int fontHalfPoints = 20, QString* error = nullptr);

} // namespace tw
