// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GetFileText: the single entry through which a file's countable text is obtained.

#include <QString>

namespace tw {

struct BatchContext;

enum class ExtractOutcome {
    Extracted,  // res holds the text (possibly empty; ctx.ExtractionFailed tells a failure)
    Skipped,    // the user chose to skip this file of unknown format
};

// Never throws. usefullChars receives the number of separator characters extraction inserted.
ExtractOutcome GetFileText(const QString& filePath, QString& res, int& usefullChars, BatchContext& ctx);

// The upper-cased extension with its dot ("" when there is none).
QString upperExtension(const QString& filePath);

// How a file is read, chosen from its upper-cased extension by the first matching rule.
enum class ExtractionMethod {
    Html,
    Word,
    Excel,
    Publisher,
    OpenOffice,
    PowerPoint,
    PlainText,
    Xml,
    Pdf,
    Translation,  // bilingual translation files
    Subtitles,
    JavaProperties,
    AndroidStrings,
    AppleStrings,
    DotNetResources,
    JsonResources,
    YamlResources,
    Markdown,
    Epub,
    Idml,
    Unknown
};
ExtractionMethod extractionMethodFor(const QString& upperExt);

} // namespace tw
