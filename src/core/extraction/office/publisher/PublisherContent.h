// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GetPublisherContent: the text of a Publisher document, page by page.

#include "PublisherDocument.h"
#include "extraction/OfficeExtractors.h"

namespace tw {

class Options;

// Appends, page by page and as the options ask: the text of every shape or WordArt, their
// alternative texts, then the header and the footer of the master page with the page's number.
// With "Grouped objects" every group is dissolved first, so its members count as shapes.
void GetPublisherContent(const pub::Document& doc, const Options& options, QString& res, int& usefullChars);

// .pub files: LibreOffice's Publisher import draws them, the drawing is read here.
class PublisherExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
