// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Similarity of two token sequences: floor(100 x (1 - d / max(n1, n2))), d the edit distance
// (insert, delete, substitute, each 1). Tokens are ids; equal ids are equal tokens.

#include <cstdint>

namespace tw {

// The score for a distance d between sequences of n1 and n2 tokens (not both empty).
int SimilarityScore(int d, int n1, int n2);
// The greatest distance that still scores at least minScore for sequences of n1 and n2 tokens.
inline int MaxDistanceFor(int minScore, int n1, int n2)
{
    const long long m = n1 > n2 ? n1 : n2;
    return int((m * (100 - minScore)) / 100);
}
// The edit distance when it is at most limit, else limit + 1 (only a band of the table is
// filled).
int BoundedEditDistance(const int32_t* a, int n, const int32_t* b, int m, int limit);
// The score of two sequences.
int Similarity(const int32_t* a, int n, const int32_t* b, int m);

}  // namespace tw
