// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GetExcelContent: the text of a workbook, sheet by sheet, chosen by the "MS Excel" options.

#include "ExcelWorkbook.h"

namespace tw {

struct BatchContext;

// Appends the workbook's pieces to res. False when a step failed and ended the walk (error
// says why); what was appended before stays. A cancel request ends the walk without failure.
bool GetExcelContent(const ExcelWorkbook& book, QString& res, int& usefullChars, BatchContext& ctx,
                     QString* error = nullptr);

} // namespace tw
