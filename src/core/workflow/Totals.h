// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The totals over the checked rows, as display texts of the statistics panel.

#include "counting/Pricing.h"
#include "counting/Records.h"
#include "counting/Statistics.h"

#include <QVector>
#include <utility>

namespace tw {

struct TotalsDisplay {
    QString FileCount = kNotAvailable;             // "Files:"
    QString CharCount = kNotAvailable;             // "Characters:"
    QString CharsWithSpacesCount = kNotAvailable;  // "Characters & spaces:"
    QString WordCount = kNotAvailable;             // "Only words:"
    QString WordCountWithNums = kNotAvailable;     // "Words & numbers:"
    QString PercentOfNums = kNotAvailable;         // "% of numbers:"
    QString SentenceCount = kNotAvailable;         // "Sentences:"
    QString LineCount = kNotAvailable;             // "Lines:"
    QString PageCount = kNotAvailable;             // "Pages:"
    QString SentencesRepetitions = kNotAvailable;  // "Sentence repetitions:"
    QString WordsRepetitions = kNotAvailable;      // hidden edit
    QString TotalAmount = kNotAvailable;           // "Total amount:"

    qint64 TotalSpacesRedundant = 0;
    qint64 TotalSpacesInNumbers = 0;
    double Amount = 0;  // before tax and discount

    // Label (without colon) and text, in the panel's order.
    QVector<std::pair<QString, QString>> labelled() const;
};

// A row's amount before tax and discount: its rate times the quantity the rating type prices.
double RowAmount(const TListRecord& row, const PricingOptions& pricing);

// The totals over the checked rows; the amount is priced by each row's rate.
TotalsDisplay RefreshOveralStats(const QVector<TListRecord>& rows, const TStatistics& global,
                                 const PricingOptions& pricing);


} // namespace tw
