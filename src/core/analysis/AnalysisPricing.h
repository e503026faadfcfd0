// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An analysis priced: each file's weighted words (its bands' words times their shares) at the
// file's rate, and the totals with discount and tax as the totals panel applies them.

#include "PriceGrid.h"
#include "TranslationAnalysis.h"
#include "counting/Pricing.h"

#include <QVector>

namespace tw {

struct PricedFile {
    QString name;
    BandTallies bands;
    double weightedWords = 0;  // unrounded
    double rate = 0;
    double amount = 0;  // weighted words x rate, before discount and tax
};

struct PricedAnalysis {
    QVector<PricedFile> files;
    BandTallies bands;
    double weightedWords = 0;
    double netAmount = 0;  // the files' amounts
    double discountAmount = 0;
    double taxAmount = 0;
    double totalAmount = 0;  // after discount and tax
    PriceGrid grid;
    bool valid = false;  // an analysis has been made
};

// rates: one per file of the result (missing ones take the pricing's rate).
PricedAnalysis PriceAnalysis(const AnalysisResult& result, const PriceGrid& grid, const PricingOptions& pricing,
                             const QVector<double>& rates = {});

}  // namespace tw
