// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineError.h"

#include <algorithm>
#include <vector>

namespace tw::cli {

namespace {

// Edits between a and b, a swap of two neighbours counting as one.
int editDistance(const QString& a, const QString& b)
{
    // Optimal string alignment distance: d[i][j] holds the edits that turn the first i characters
    // of a into the first j of b. For example, "formta" against "format" gives 1, the swap of "ta"
    // and "at".
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    // The first column and the first row: turning a prefix into the empty string, or back, costs
    // its length.
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            int best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                 d[size_t(i - 1)][size_t(j - 1)] + cost});
            // When the last two characters are swapped neighbours, the cell two steps back plus
            // one swap is a further candidate.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(n)][size_t(m)];
}

// Strips leading dashes and lowercases, so "--Format", "-format" and "format" all compare as
// "format".
QString bare(const QString& name)
{
    qsizetype i = 0;
    while (i < name.size() && name.at(i) == QLatin1Char('-'))
        ++i;
    return name.mid(i).toLower();
}

}  // namespace

QString ClosestName(const QString& typed, const QStringList& names)
{
    const QString t = bare(typed);
    if (t.isEmpty())
        return QString();
    QString best;
    // The allowed distance is a third of the typed length, kept between 1 and 3, and a name at
    // exactly that distance is accepted. For example, "jbs" allows 1, "formta" allows 2 and a word
    // of 12 letters allows 3.
    int bestDistance = std::max(1, std::min(3, int(t.size()) / 3));
    bool tie = false;
    for (const QString& name : names) {
        const QString n = bare(name);
        // One-letter names are left out when more than two letters were typed.
        if (n.size() < 2 && t.size() > 2)
            continue;  // "-j" is not what a long word meant
        int d = editDistance(t, n);
        // A typed word of three or more letters that begins a name counts as distance 1, for
        // example "recur" for "recursive".
        if (t.size() >= 3 && n.startsWith(t))
            d = std::min(d, 1);  // an abbreviation of one name
        // A strictly closer name becomes the best one and clears the tie. A later name at the same
        // distance as the best sets the tie, and a tie gives no suggestion.
        if (d < bestDistance || (d == bestDistance && best.isEmpty())) {
            tie = d == bestDistance && !best.isEmpty();
            bestDistance = d;
            best = name;
        } else if (d == bestDistance) {
            tie = true;
        }
    }
    return tie ? QString() : best;
}

QString UnknownNameText(const QString& what, const QString& typed, const QStringList& candidates)
{
    QString text = QStringLiteral("unknown %1 '%2'").arg(what, typed);
    const QString near = ClosestName(typed, candidates);
    if (!near.isEmpty())
        text += QStringLiteral("; did you mean %1?").arg(near);
    return text;
}

QStringList TypedFlagNames(const QVector<Flag>& flags)
{
    QStringList names;
    for (const Flag& f : flags)
        for (const QString& n : f.names)
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    return names;
}

QString ParseErrorText(const QCommandLineParser& p, const QStringList& args, const QStringList& knownOptions)
{
    // Only the first unknown option is reported. Other parser errors, such as a missing value,
    // come back as the parser's own text.
    const QStringList unknown = p.unknownOptionNames();
    if (unknown.isEmpty())
        return p.errorText();
    const QString name = unknown.first();
    // As it was typed: with its dashes, without a value given after '='.
    QString typed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    // Recovers the spelling and dashes that were typed, up to "--" and without any "=value" part;
    // for example "--Formta=csv" is reported as '--Formta'. If no argument matches, the name is
    // rebuilt with one or two dashes.
    for (const QString& a : args.mid(1)) {
        if (a == QLatin1String("--"))
            break;
        if (a.startsWith(QLatin1Char('-')) && bare(a.section(QLatin1Char('='), 0, 0)) == name.toLower()) {
            typed = a.section(QLatin1Char('='), 0, 0);
            break;
        }
    }
    return UnknownNameText(QStringLiteral("option"), typed, knownOptions);
}

}  // namespace tw::cli
