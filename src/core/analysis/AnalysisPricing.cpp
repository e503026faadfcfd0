// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisPricing.h"

namespace tw {

// Each file takes rates.at(i) when that exists, and the pricing's rate otherwise. For example,
// with three files and rates {0.1}, the second and third files use pricing.rate. 1000 weighted
// words at 0.1 give 100.
PricedAnalysis PriceAnalysis(const AnalysisResult& result, const PriceGrid& grid, const PricingOptions& pricing,
                             const QVector<double>& rates)
{
    PricedAnalysis p;
    p.grid = grid;
    p.valid = true;
    for (int i = 0; i < result.files.size(); ++i) {
        const FileAnalysis& f = result.files.at(i);
        PricedFile row;
        row.name = f.name;
        row.bands = f.bands;
        row.weightedWords = WeightedWords(f.bands, grid);
        row.rate = i < rates.size() ? rates.at(i) : pricing.rate;
        row.amount = row.weightedWords * row.rate;
        p.netAmount += row.amount;
        p.files.push_back(row);
    }
    // The total weighted words come from the totals bands, not from summing the rows. Discount,
    // tax and total all derive from the summed file amounts.
    p.bands = result.totals;
    p.weightedWords = WeightedWords(result.totals, grid);
    p.discountAmount = GetDiscountAmount(p.netAmount, pricing);
    p.taxAmount = GetTaxAmount(p.netAmount, pricing);
    p.totalAmount = GetTotalAmount(p.netAmount, pricing);
    return p;
}

}  // namespace tw
