// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Markdown (.md, .markdown), read by md4c in its GitHub dialect: the rendered text of headings,
// paragraphs, list items, table cells, block quotes and code, each block a paragraph. Link and
// image targets, markup characters and raw HTML tags are not counted (the text between inline
// tags, and the text of an HTML block, is); front matter (--- or +++ at the start) is left out.

#include "Extractor.h"

#include <QByteArrayView>

namespace tw {

class UnitWriter;

// The text of a UTF-8 Markdown document; false with error set when the parser fails.
bool GetMarkdownText(QByteArrayView utf8, UnitWriter& out, QString* error);

class MarkdownReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
