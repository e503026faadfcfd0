// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader behind the spreadsheet extensions (.xlsx, .xlsm, .xltx, .xltm).

#include "extraction/OfficeExtractors.h"

namespace tw {

class ExcelExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
