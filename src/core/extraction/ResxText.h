// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// .NET resources (.resx): the <value> of each string <data> entry (one without a type other than
// System.String and without a mimetype); comments, the designer's own entries (names beginning
// with ">>") and the file's headers are not counted.

#include "Extractor.h"

namespace tw {

class ResxReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
