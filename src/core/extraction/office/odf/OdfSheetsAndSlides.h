// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OpenDocument spreadsheets (.ods, .ots, flat .fods) and presentations (.odp, .otp, flat .fodp)
// read natively: spreadsheets under the options of the "MS Excel" page, presentations under
// those of the "MS PowerPoint" page (their charts under the Excel page's chart options).

#include "extraction/OfficeExtractors.h"

#include <QString>

namespace tw {

struct BatchContext;
class OoxmlPackage;

namespace odf {
struct OdfParts;
}

// The pieces of a loaded spreadsheet, sheet by sheet: the cells as copied text, the sheet's
// name, its comments, its shapes, its charts. False (error says why) when the cells are too
// many to read; what was appended before stays.
bool GetOdfSpreadsheetContent(const odf::OdfParts& doc, const OoxmlPackage* package, BatchContext& ctx, QString& res,
                              int& usefullChars, QString* error);
// The pieces of a loaded presentation, slide by slide: its shapes (placeholders, text boxes,
// shapes, tables, charts), its comments, its notes page's text boxes.
void GetOdfPresentationContent(const odf::OdfParts& doc, const OoxmlPackage* package, BatchContext& ctx, QString& res,
                               int& usefullChars);

class OdfSpreadsheetExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

class OdfPresentationExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
