// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON and YAML resource files (.json, .yaml, .yml): every string value in document order, each
// a paragraph; keys are not counted. YAML booleans, numbers and nulls are not strings, and an
// alias adds nothing (its anchor counted once). A Chrome extension's messages.json counts its
// "message" values only. A file is such a resource when its top level is a mapping (an object);
// others (a list, a lone value) are left to the unknown-format rule, as before.

#include "Extractor.h"

#include <QByteArrayView>

namespace tw {

class UnitWriter;

// Whether the file is a resource of the kind above (an empty or damaged one is: its reader says
// what is wrong with it).
bool isJsonResource(const QString& path);
bool isYamlResource(const QString& path);

// The string values of a document in memory; false with error ("line 3: ...") when it is not
// well-formed. chromeMessages: the file is named messages.json.
bool GetJsonText(QByteArrayView data, bool chromeMessages, UnitWriter& out, QString* error);
bool GetYamlText(QByteArrayView data, UnitWriter& out, QString* error);

class JsonResourceReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

class YamlResourceReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
