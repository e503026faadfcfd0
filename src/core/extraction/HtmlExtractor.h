#pragma once
// HTML markup to countable text: a scan that drops tags, comments, scripts and style sheets and
// turns block ends and line breaks into "\r\n", then entity decoding, then folding of repeated
// line breaks. Works on the decoded markup string; knows nothing of the DOM or the charset.

#include <QString>

namespace tw {

// The whole conversion: scan, decode, fold. Takes the markup by value so a caller that moves
// its string in lets the markup be freed before the next pass.
QString HtmlToPlainText(QString markup);

// The scan alone.
QString StripHtmlMarkup(QStringView markup);

// Named references of the entity table (and "&nbsp;" as a plain space) become their character;
// anything else, numeric references included, stays as written.
QString DecodeHtmlEntities(QStringView text);

} // namespace tw
