// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Records.h"

#include "Pricing.h"

#include <cmath>
#include <limits>

namespace tw {

const QString kNotAvailable = QStringLiteral("N/A");

namespace {

// The number a column's text shows, read once when the text is set (the texts of numbers are
// written in the user's locale).
double shownNumber(const QString& text, int column)
{
    // NaN means "shows no number". The path and name columns and "N/A" never carry one. The
    // percent sign is removed first, so "12.34%" reads as 12.34, and text that cannot be parsed
    // also reads as NaN.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (column == ColFilePath || column == ColFileName || text == kNotAvailable)
        return none;
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const double v = ParseUserFloat(digits, &ok);
    return ok ? v : none;
}

} // namespace

// Every column starts as NaN, so a new record shows no number until its texts are set.
TListRecord::TListRecord() { Numbers.fill(std::numeric_limits<double>::quiet_NaN()); }

// All 24 numbers are recomputed together with the texts. Writing to Values directly would leave
// Numbers stale for sorting and sums.
void TListRecord::setTexts(const TLisItemRecord& texts)
{
    Values = texts;
    for (int c = 0; c < kListColumnCount; ++c)
        Numbers[c] = shownNumber(Values[c], c);
}

void TListRecord::setText(int column, const QString& text)
{
    Values[column] = text;
    Numbers[column] = shownNumber(text, column);
}

// A column without a number reads as 0, not NaN, so sums can add it safely.
double TListRecord::number(int column) const { return showsNumber(column) ? Numbers[column] : 0.0; }

qint32 TListRecord::count(int column) const
{
    const double v = Numbers[column];
    // Only whole values within qint32 are returned: "12.5" reads as 12.5 and therefore gives 0, as
    // does any value beyond the 32-bit range.
    if (!showsNumber(column) || v != std::floor(v) || v < std::numeric_limits<qint32>::min()
        || v > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(v);
}

bool TListRecord::showsNumber(int column) const { return !std::isnan(Numbers[column]); }

// The captions follow the ListColumn indexes: entry 10 is "File path" for ColFilePath and entry 23
// is "File name" for ColFileName.
const std::array<QString, kListColumnCount>& listColumnCaptions()
{
    static const std::array<QString, kListColumnCount> c{
        QStringLiteral("Only words"),
        QStringLiteral("Words & numbers"),
        QStringLiteral("% of numbers"),
        QStringLiteral("Characters"),
        QStringLiteral("Characters & spaces"),
        QStringLiteral("Redundant spaces"),
        QStringLiteral("Characters in numbers"),
        QStringLiteral("Lines"),
        QStringLiteral("Sentences"),
        QStringLiteral("Pages"),
        QStringLiteral("File path"),
        QStringLiteral("Words (MS Office)"),
        QStringLiteral("Characters (MS Office)"),
        QStringLiteral("Characters & spaces (MS Office)"),
        QStringLiteral("Lines (MS Office)"),
        QStringLiteral("Paragraphs (MS Office)"),
        QStringLiteral("Pages (MS Office)"),
        QStringLiteral("Unique words"),
        QStringLiteral("Words' repetition %"),
        QStringLiteral("Unique sentences"),
        QStringLiteral("Sentences' repetition %"),
        QStringLiteral("Rate"),
        QStringLiteral("Hangul characters"),
        QStringLiteral("File name"),
    };
    return c;
}

} // namespace tw
