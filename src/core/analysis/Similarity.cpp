// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Similarity.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tw {

int SimilarityScore(int d, int n1, int n2)
{
    const int m = std::max(n1, n2);
    return int((100LL * (m - d)) / m);  // exact: no floating point in the floor
}

int BoundedEditDistance(const int32_t* a, int n, const int32_t* b, int m, int limit)
{
    if (limit < 0)
        return 0;
    if (std::abs(n - m) > limit)
        return limit + 1;
    if (n == 0 || m == 0)
        return std::max(n, m);
    // Rows over a, columns over b; only columns j with |i - j| <= limit can hold a distance
    // within the limit, the others read as limit + 1.
    const int big = limit + 1;
    thread_local std::vector<int> prevRow, row;
    prevRow.assign(size_t(m) + 1, big);
    row.assign(size_t(m) + 1, big);
    for (int j = 0; j <= std::min(m, limit); ++j)
        prevRow[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        const int lo = std::max(1, i - limit);
        const int hi = std::min(m, i + limit);
        row[size_t(lo - 1)] = (lo == 1 && i <= limit) ? i : big;
        int rowMin = row[size_t(lo - 1)];
        const int32_t ai = a[i - 1];
        for (int j = lo; j <= hi; ++j) {
            int v = prevRow[size_t(j - 1)] + (ai == b[j - 1] ? 0 : 1);
            v = std::min(v, prevRow[size_t(j)] + 1);
            v = std::min(v, row[size_t(j - 1)] + 1);
            v = std::min(v, big);
            row[size_t(j)] = v;
            rowMin = std::min(rowMin, v);
        }
        if (hi < m)
            row[size_t(hi + 1)] = big;
        if (rowMin > limit)
            return big;
        std::swap(row, prevRow);
    }
    return std::min(prevRow[size_t(m)], big);
}

int Similarity(const int32_t* a, int n, const int32_t* b, int m)
{
    const int longest = std::max(n, m);
    if (longest == 0)
        return 100;
    return SimilarityScore(BoundedEditDistance(a, n, b, m, longest), n, m);
}

}  // namespace tw
