// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings and panel texts that report tags read, taken from an options snapshot and
// the totals panel at the moment a report is made.

#include "analysis/AnalysisPricing.h"
#include "counting/Pricing.h"
#include "counting/Records.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <memory>

namespace tw {

class Options;
struct TotalsDisplay;

// The last translation analysis, for the analysis tags (which read "N/A" without one).
struct ReportAnalysis {
    explicit ReportAnalysis(const PricedAnalysis& p);
    // The analysis of the file at path, or null.
    const PricedFile* file(const QString& path) const;

    PricedAnalysis priced;
    QHash<QString, int> byPath;  // index in priced.files
};

struct ReportSettings {
    PricingOptions pricing;
    QString lineSizeText = QStringLiteral("55");     // EditLineLen as displayed
    QString pageSizeText = QStringLiteral("1024");   // EditPageSize as displayed
    QString wordsRepetitionsText = kNotAvailable;     // EditWordsRepetitions
    QString sentencesRepetitionsText = kNotAvailable; // EditSentencesRepetitions
    QDate date = QDate::currentDate();                // "%date%"
    std::shared_ptr<const ReportAnalysis> analysis;   // the analysis tags

    static ReportSettings fromOptions(const Options& o, const TotalsDisplay& panel);
};

// The selected item's text of a drop-down list, with A-Z lowered ("Words & numbers" ->
// "words & numbers"); empty when no item is selected.
QString LowerAsciiItem(const QStringList& items, int index);


// The user's short date form.
QString ShortDateText(const QDate& d);

} // namespace tw
