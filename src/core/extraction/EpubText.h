// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EPUB books: the XHTML documents of the spine, in reading order, each read by the HTML reader
// (its separator and text); a document's <title> (mostly the book's title again) is not counted.

#include "Extractor.h"

namespace tw {

class EpubReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
