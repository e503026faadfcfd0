// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GetOOContent: the text of an OpenOffice or StarOffice text document, piece by piece.

#include "OdfText.h"
#include "extraction/OfficeExtractors.h"

namespace tw {

class Options;

// Appends, as the options ask: the body text, each text frame, each footnote, each endnote,
// then (under the options of Word documents) each header, footer, comment and drawing, every
// one as a piece of its own (separator U+0000 U+0020 first, counted in usefullChars).
void GetOOContent(const odf::TextCollection& doc, const Options& options, QString& res, int& usefullChars);

// Reads .odt, .ott and the older .sxw and .stw files itself.
class OpenOfficeExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
