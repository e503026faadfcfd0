// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bands a segment of a translation job falls in, and the share of the rate each is priced at.

#include "settings/Options.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tw {

// In order of precedence: a segment falls in the first that applies.
enum class Band : int { Context, Exact, Repetition, CrossFile, Fuzzy95, Fuzzy85, Fuzzy75, Fuzzy50, New };
constexpr int kBandCount = 9;

// "context", "exact", "repetition", "cross-file", "fuzzy-95" ... "new": the names of the CLI,
// JSON and the stored grid.
QString BandKey(Band band);
// "Context match (101%)" ... "New": what the window and reports show.
QString BandCaption(Band band);
// The fuzzy band of a score from 50 to 100; New below 50.
Band FuzzyBand(int score);
inline Band BandAt(int i)
{
    return Band(i);
}

struct PriceGrid {
    std::array<double, kBandCount> shares{};  // percent of the rate

    static PriceGrid defaults();
    // The grid stored in the options (EditAnalysisGrid), over the defaults.
    static PriceGrid fromOptions(const Options& options);
    // Applies "context=0,exact=25,...": the bands named take the shares given, the others keep
    // theirs. False (nothing changed) with error set on an unknown band or a bad share.
    bool apply(const QString& text, QString* error);
    // Every band, in order: "context=0,exact=25,...".
    QString toString() const;
    double share(Band band) const { return shares[size_t(band)]; }
};

// Words and segments of one band.
struct BandTally {
    qint64 segments = 0;
    qint64 words = 0;
};
using BandTallies = std::array<BandTally, kBandCount>;

// Sum of each band's words times its share.
double WeightedWords(const BandTallies& bands, const PriceGrid& grid);

}  // namespace tw
