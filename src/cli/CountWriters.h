// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of "count" on standard output, one writer per format: an aligned table and CSV
// with the display texts, JSON with numbers.

#include "CountRunner.h"
#include "counting/Pricing.h"
#include "workflow/ResultValues.h"
#include "workflow/Totals.h"

#include <QTextStream>
#include <optional>

namespace tw::cli {

struct CountOutput {
    const QVector<TListRecord>& rows;
    const CountRun& run;
    TotalsDisplay totals;
    PricingOptions pricing;
    bool showPaths = false;
    bool parts = false;  // each file's counts part by part
};

void WriteTable(QTextStream& out, const CountOutput& o);
void WriteCsv(QTextStream& out, const CountOutput& o);
void WriteJson(QTextStream& out, const CountOutput& o);

} // namespace tw::cli
