// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfText.h"

#include "FormatModule.h"
#include "batch/BatchContext.h"

namespace tw {

// The module and its resolved function are function-local statics, so loading and lookup happen
// once, on the first call. If they fail, every later call returns the same module error without
// trying again.
PdfTextResult GetPdfText(const QString& path, const std::atomic_bool* cancel)
{
    // The reader itself is the module tallywise-pdf (extraction/modules/pdf), loaded with the first PDF.
    using ReadFunction = void (*)(const QString&, const std::atomic_bool*, PdfTextResult&);
    static FormatModule module("tallywise-pdf", "PDF reader");
    static const auto read = reinterpret_cast<ReadFunction>(module.resolve("tallywise_pdf_text"));
    PdfTextResult r;
    if (!read) {
        r.error = module.error();
        return r;
    }
    // The module fills r, including ok, text and noText.
    read(path, cancel, r);
    return r;
}

void PdfReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // Passing ctx.cancel lets the module stop between pages when the batch is cancelled.
    PdfTextResult pdf = GetPdfText(path, ctx.cancel);
    if (!pdf.ok) {
        ctx.failSilently(pdf.error);
        return;
    }
    res = std::move(pdf.text);
    // The warning is shown only when there is a host and the file is not being read through OLE
    // processing.
    if (pdf.noText && ctx.host && !ctx.OleProcessing)
        ctx.host->Notice(MessageKind::Warning,
                         QStringLiteral("No text found: the pages of this PDF document have no text layer "
                                        "(scanned images?)."));
}

}  // namespace tw
