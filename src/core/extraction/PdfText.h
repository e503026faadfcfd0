// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PDF text with poppler: every page in reading order, a form feed after each page. Lines are
// rebuilt from poppler's words so that a hyphen ending a line stays in the text. The reading is
// done by the module tallywise-pdf (extraction/modules/pdf), loaded with the first PDF file.

#include "Extractor.h"

#include <QString>

#include <atomic>

namespace tw {

struct PdfTextResult {
    bool ok = false;
    QString text;
    QString error;     // why the text could not be read (ok false)
    int pages = 0;
    bool noText = false;  // read, but no page has a text layer
};

// cancel, when given, is looked at between pages. A missing module fails every PDF file with
// error saying so.
PdfTextResult GetPdfText(const QString& path, const std::atomic_bool* cancel = nullptr);

// PDF files through GetPdfText; a document without a text layer gets a warning.
class PdfReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
