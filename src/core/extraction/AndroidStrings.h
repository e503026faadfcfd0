// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Android string resources: an .xml file whose root element is <resources>, in a values or
// values-* folder (res/values-de/strings.xml) or named strings.xml. Counted: each <string>, each
// <item> of a <string-array> or <plurals>, unless marked translatable="false"; escapes (\' \"
// \n \t \uXXXX) decoded, unescaped quotes dropped, white space outside quotes made single
// spaces as Android does; inline markup (<xliff:g>, <b>) keeps its text.

#include "Extractor.h"

namespace pugi {
class xml_document;
}

namespace tw {

class UnitWriter;

bool isAndroidStrings(const QString& path);

// The strings of a parsed <resources> document, as the reader counts them.
void GetAndroidStrings(const pugi::xml_document& doc, UnitWriter& out);

class AndroidStringsReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
