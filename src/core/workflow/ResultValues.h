// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's row and the totals as typed values for scripts: named by the column captions (the
// keys of the command line's JSON and of the automation service's dictionaries), numbers as
// numbers, "N/A" as no value, the four money figures after a file's columns.

#include "counting/Pricing.h"
#include "counting/Records.h"
#include "workflow/Totals.h"

#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace tw {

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
    // "Amount", "Discount amount", "Tax amount", "Total amount" with their values.
    QVector<std::pair<QString, double>> columns() const;
};

// The totals panel with the pricing figures: the panel's lines up to "Sentence repetitions",
// then net amount, discount, tax and total amount, and the currency.
QVector<TotalLine> TotalLines(const TotalsDisplay& totals, const PricingOptions& pricing);

// A display text as a number: integers, "%.2f", "%.2f%%", in the user's form; none for
// "N/A" or text.
std::optional<double> DisplayNumber(const QString& text);

// A named value: a qint64 for counts, a double for fractions, percentages, rates and money, a
// QString for names, an invalid QVariant for "N/A".
using NamedValue = std::pair<QString, QVariant>;

// The 24 columns of a row in column order, then its money figures.
QVector<NamedValue> FileValues(const TListRecord& row, const PricingOptions& pricing);
// The lines of TotalLines as values ("Currency" as text).
QVector<NamedValue> TotalValues(const TotalsDisplay& totals, const PricingOptions& pricing);

}  // namespace tw
