// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTML markup to countable text: a scan that drops tags, comments, scripts and style sheets and
// turns block ends and line breaks into "\r\n", then entity decoding, then folding of repeated
// line breaks. Works on the decoded markup string; knows nothing of the DOM or the charset.

#include "Extractor.h"

#include <QString>

namespace tw {

// The whole conversion: scan, decode, fold (done in one pass over the markup). Takes the markup
// by value so that a caller who moves its string in has it freed as soon as it is read.
QString HtmlToPlainText(QString markup);

// An HTML file's text as the reader gives it: the separator U+0000 U+0020, then the page's text.
// UTF-8 bytes (the common case) are decoded while they are scanned; anything else (UTF-16,
// legacy 8-bit text, stray bytes) is decoded by the text file reader first.
QString HtmlFileText(const char* data, qsizetype size);

// The scan alone.
QString StripHtmlMarkup(QStringView markup);

// Named references of the entity table (and "&nbsp;" as a plain space) become their character;
// anything else, numeric references included, stays as written.
QString DecodeHtmlEntities(QStringView text);

// Every "\r\n\r\n" replaced by "\r\n" until none is left.
QString FoldLineBreaks(QString text);

// HTML files: the separator U+0000 U+0020, then the page's text.
class HtmlReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
