// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of "count" on standard output, one writer per format: an aligned table and CSV
// with the display texts, JSON with numbers.

#include "CountRunner.h"
#include "counting/Pricing.h"
#include "workflow/Totals.h"

#include <QTextStream>
#include <optional>

namespace tw::cli {

// One figure of the totals: its label, its display text and its number (none: "N/A").
struct TotalLine {
    QString label;
    QString text;
    std::optional<double> number;
    bool money = false;     // an amount in the currency
    bool jsonOnly = false;  // given as a field of its own only where the text cannot carry it
};

// The four money figures of a file or of all files: before tax and discount, the discount,
// the tax on the discounted amount, and the total.
struct Money {
    double amount = 0, discount = 0, tax = 0, total = 0;
    static Money of(double amount, const PricingOptions& pricing);
};

struct CountOutput {
    const QVector<TListRecord>& rows;
    const CountRun& run;
    TotalsDisplay totals;
    PricingOptions pricing;
    bool showPaths = false;
};

// The totals panel with the pricing figures: the panel's lines up to "Sentence repetitions",
// then net amount, discount, tax and total amount, and the currency.
QVector<TotalLine> TotalLines(const TotalsDisplay& totals, const PricingOptions& pricing);

// A display text as a number: integers, "%.2f", "%.2f%%", in the user's form; none for
// "N/A" or text.
std::optional<double> DisplayNumber(const QString& text);

void WriteTable(QTextStream& out, const CountOutput& o);
void WriteCsv(QTextStream& out, const CountOutput& o);
void WriteJson(QTextStream& out, const CountOutput& o);

} // namespace tw::cli
