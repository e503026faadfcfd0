// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeSort.h"

#include <algorithm>
#include <numeric>

namespace tw {

// keys is taken by value because the procedure exchanges the keys in place alongside order.
// Ascending also swaps equal keys: keys {2,1,2} give order {1,2,0}, so the first 2 ends up last.
QVector<int> ExchangeSortOrder(QVector<double> keys, bool ascending)
{
    const int n = int(keys.size());
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    double* k = keys.data();
    int* o = order.data();
    for (int i = 0; i < n - 1; ++i) {
        // ki caches k[i] and is updated after each exchange, so the inner loop always compares
        // against the key now at position i.
        double ki = k[i];
        for (int j = i + 1; j < n; ++j) {
            const double kj = k[j];
            const bool outOfOrder = ascending ? !(ki < kj) : ki < kj;
            if (!outOfOrder)
                continue;
            k[j] = ki;
            k[i] = kj;
            ki = kj;
            std::swap(o[i], o[j]);
        }
    }
    return order;
}

// Example: {"b","a","b"} give ranks {1,0,1}. Ranks run consecutively from 0, and an empty input
// gives an empty result.
QVector<double> TextRanks(const QVector<QString>& texts)
{
    const int n = int(texts.size());
    QVector<int> byText(n);
    std::iota(byText.begin(), byText.end(), 0);
    std::stable_sort(byText.begin(), byText.end(), [&texts](int a, int b) {
        return QString::compare(texts.at(a), texts.at(b), Qt::CaseSensitive) < 0;
    });
    QVector<double> ranks(n);
    double rank = 0;
    for (int p = 0; p < n; ++p) {
        if (p > 0 && QString::compare(texts.at(byText.at(p - 1)), texts.at(byText.at(p)), Qt::CaseSensitive) != 0)
            ++rank;
        ranks[byText.at(p)] = rank;
    }
    return ranks;
}

} // namespace tw
