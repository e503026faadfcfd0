// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Java properties (.properties): each value, with its continuation lines and escapes (\uXXXX,
// \t, \n...) decoded as java.util.Properties does; keys and comments are not counted. The bytes
// are UTF-8 when they are valid UTF-8, else ISO-8859-1, as resource bundles are read.

#include "Extractor.h"

namespace tw {

class UnitWriter;

// The values of a decoded properties text; false with error set on a malformed \uXXXX escape.
bool GetPropertiesText(QStringView text, UnitWriter& out, QString* error);

class PropertiesReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
