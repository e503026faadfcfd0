// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of "analyze": per file and in total each band's segments and words, the weighted
// words and the amount; an aligned table, CSV or JSON.

#include "CountRunner.h"
#include "analysis/AnalysisPricing.h"

#include <QTextStream>

namespace tw::cli {

struct AnalysisOutput {
    const CountRun& run;  // every path given, with the reason of those not analysed
    const AnalysisResult& result;
    PricedAnalysis priced;
    PricingOptions pricing;
    bool segments = false;  // --segments
};

void WriteAnalysisTable(QTextStream& out, const AnalysisOutput& o);
// With segments, the segment list only (one table per CSV).
void WriteAnalysisCsv(QTextStream& out, const AnalysisOutput& o);
void WriteAnalysisJson(QTextStream& out, const AnalysisOutput& o);

}  // namespace tw::cli
