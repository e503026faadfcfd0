// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PriceGrid.h"

#include <QLocale>

namespace tw {

namespace {

// Indexed by int(band), so the order must follow the Band enum. apply matches keys written in
// lower case against these, and toString writes them.
const char* const kKeys[kBandCount] = {"context",  "exact",    "repetition", "cross-file", "fuzzy-95",
                                       "fuzzy-85", "fuzzy-75", "fuzzy-50",   "new"};
const char* const kCaptions[kBandCount] = {"Context match (101%)",   "Exact match (100%)", "Repetitions",
                                           "Cross-file repetitions", "Fuzzy 95-99%",       "Fuzzy 85-94%",
                                           "Fuzzy 75-84%",           "Fuzzy 50-74%",       "New"};
// Shares in percent of the rate, in Band order: context 0, exact, repetition and cross-file 25,
// fuzzy-95 30, fuzzy-85 and fuzzy-75 60, fuzzy-50 and new 100.
const double kDefaults[kBandCount] = {0, 25, 25, 25, 30, 60, 60, 100, 100};
// The highest share apply accepts, ten times the rate.
constexpr double kMaxShare = 1000;

}  // namespace

QString BandKey(Band band)
{
    // There is no range check here: band must be one of the enum's values.
    return QLatin1String(kKeys[int(band)]);
}

QString BandCaption(Band band)
{
    return QLatin1String(kCaptions[int(band)]);
}

// A score falls in the first band whose floor it reaches: 94 gives Fuzzy85 and 49 gives New. A
// score above 100 still gives Fuzzy95.
Band FuzzyBand(int score)
{
    if (score >= 95)
        return Band::Fuzzy95;
    if (score >= 85)
        return Band::Fuzzy85;
    if (score >= 75)
        return Band::Fuzzy75;
    if (score >= 50)
        return Band::Fuzzy50;
    return Band::New;
}

PriceGrid PriceGrid::defaults()
{
    PriceGrid g;
    for (int i = 0; i < kBandCount; ++i)
        g.shares[size_t(i)] = kDefaults[i];
    return g;
}

PriceGrid PriceGrid::fromOptions(const Options& options)
{
    PriceGrid g = defaults();
    QString ignored;
    // A stored grid that does not read leaves the defaults; the window shows what it holds.
    PriceGrid stored = g;
    // The error is thrown away, so a stored grid that does not read silently yields the defaults.
    if (stored.apply(options.text(opt::EditAnalysisGrid), &ignored))
        g = stored;
    return g;
}

bool PriceGrid::apply(const QString& text, QString* error)
{
    // Each change goes into a copy, which replaces the grid only after every part has passed. A
    // bad part anywhere leaves the grid unchanged.
    PriceGrid next = *this;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        // When there is no '=', eq is -1 and left(-1) returns the whole part. So "exact" alone is
        // reported as the unknown band 'exact'.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = part.left(eq).trimmed().toLower();
        int band = -1;
        for (int i = 0; i < kBandCount; ++i)
            if (key == QLatin1String(kKeys[i]))
                band = i;
        if (eq < 0 || band < 0) {
            if (error) {
                QStringList keys;
                for (const char* k : kKeys)
                    keys << QLatin1String(k);
                *error =
                    QStringLiteral("unknown band '%1' in the price grid (%2)").arg(key, keys.join(QLatin1String(", ")));
            }
            return false;
        }
        // A trailing '%' is allowed: "exact=25%" reads as 25.
        QString value = part.mid(eq + 1).trimmed();
        if (value.endsWith(QLatin1Char('%')))
            value.chop(1);
        bool ok = false;
        // The C locale reads '.' as the decimal point whatever the system's locale, so "30.5"
        // reads the same everywhere. A comma could not serve anyway, because it splits the parts.
        const double share = QLocale::c().toDouble(value, &ok);
        if (!ok || share < 0 || share > kMaxShare) {
            if (error)
                *error = QStringLiteral("the share of '%1' must be a percentage from 0 to %2, not '%3'")
                             .arg(key)
                             .arg(kMaxShare)
                             .arg(part.mid(eq + 1).trimmed());
            return false;
        }
        // When a band is named twice, its later share wins.
        next.shares[size_t(band)] = share;
    }
    *this = next;
    return true;
}

QString PriceGrid::toString() const
{
    QStringList parts;
    for (int i = 0; i < kBandCount; ++i)
        parts << QLatin1String(kKeys[i]) + QLatin1Char('=') + QString::number(shares[size_t(i)], 'g', 15);
    return parts.join(QLatin1Char(','));
}

double WeightedWords(const BandTallies& bands, const PriceGrid& grid)
{
    double sum = 0;
    for (int i = 0; i < kBandCount; ++i)
        sum += double(bands[size_t(i)].words) * grid.shares[size_t(i)] / 100.0;
    return sum;
}

}  // namespace tw
