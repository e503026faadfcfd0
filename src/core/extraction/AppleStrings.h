// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Apple localisation files, values only:
// - .strings ("key" = "value"; in UTF-16 or UTF-8): each value, escapes decoded;
// - .stringsdict (a property list): every <string> value, but for the format type entries
//   (NSStringFormatSpecTypeKey, NSStringFormatValueTypeKey);
// - .xcstrings (a string catalog, JSON): for each string that is to be translated, every
//   stringUnit value of its source language (plural and device variations, substitutions),
//   or its key when the source language has none, since the key is then the source text.

#include "Extractor.h"

namespace tw {

class UnitWriter;

// The values of a decoded .strings text; false with error set when it is not well-formed.
bool GetAppleStringsText(QStringView text, UnitWriter& out, QString* error);
// The source values of a string catalog; false with error set.
bool GetStringCatalogText(QByteArrayView json, UnitWriter& out, QString* error);

class AppleStringsReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
