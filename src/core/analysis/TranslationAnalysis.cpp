// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TranslationAnalysis.h"

#include "Segmenter.h"
#include "Similarity.h"
#include "StringPool.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace tw {

namespace {

// The set bits of x, without a library call where the processor's instruction is not assumed.
inline int bitCount(uint64_t x)
{
#ifdef __POPCNT__
    return __builtin_popcountll(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
#endif
}

// How the index finds fuzzy candidates without missing one. A score of 50 or more needs an edit
// distance d <= max(n1, n2) / 2. Each token of the longer sequence not paired with an equal one
// costs at least 1, so the two share at least half the longer one's tokens (as multisets), and
// the lengths differ by at most half the longer one. Every text's tokens are sorted by one order
// (rarest first; a repeated token is its first, second... occurrence); two texts that share t
// tokens share one among the first n - t + 1 of each, so indexing and probing the first
// n / 2 + 1 tokens of each finds every pair that can reach 50. Candidates are then dropped only
// where the length or the count of shared tokens proves they cannot beat the best so far, and
// the others are compared exactly. The first token two texts share bounds what they can share
// at all: nothing before it in either, so at most one more than the fewer tokens after it.
class Analyzer {
public:
    Analyzer(const CountOptions& options, AnalysisCost* cost) : m_seg(options), m_cost(cost) { }

    AnalysisResult run(const QVector<MemoryFile>& memory, const QVector<AnalysisFile>& files, bool keepSegments);

private:
    struct Unit {
        int text;
        int prev, next;  // texts of the neighbouring units of its file, -1 at its ends
        int nextSame;    // the next unit of the same text, -1
    };
    struct Segment {
        int text;
    };

    int addText(QStringView normalized);
    int tokenCount(int text) const { return m_tokBegin[size_t(text) + 1] - m_tokBegin[size_t(text)]; }
    const int32_t* tokens(int text) const { return m_tokens.data() + m_tokBegin[size_t(text)]; }
    void rankTokens();
    void index(int text);
    struct Posting {
        uint32_t item;
        uint16_t length;  // its tokens (kWide: too many to say)
        uint16_t place;   // of the element in it (kWide: too far to say)
        uint64_t signature;
    };
    std::vector<Posting>* postings(uint64_t element);
    // The best match of text among the indexed texts: its item, or -1; score set.
    int bestMatch(int text, int* score);
    int overlap(int item, const uint64_t* q, int nq) const;
    // The elements item shares with the query from the places given on.
    int overlapAfter(int item, int fromQ, int fromC) const;

    Segmenter m_seg;
    AnalysisCost* m_cost;
    StringPool m_texts;
    StringPool m_tokenNames;
    std::vector<int32_t> m_tokens;       // each text's token ids in order
    std::vector<int32_t> m_tokBegin{0};  // text -> start in m_tokens; one more at the end
    std::vector<int32_t> m_weight;       // text -> words and numbers
    std::vector<uint32_t> m_rank;        // token -> place in the order

    std::vector<Unit> m_units;
    std::vector<int> m_firstUnit;  // text -> first memory unit, -1

    // The index: items are distinct texts, memory first, then the batch's as they come.
    std::vector<int> m_itemOf;            // text -> item, -1
    std::vector<int> m_itemText;          // item -> text
    std::vector<uint64_t> m_elements;     // each item's sorted elements
    std::vector<int64_t> m_elemBegin{0};  // item -> start in m_elements
    // Postings of the indexed prefixes, with what the filters need of the item so that the
    // lists are read in order: first occurrences by rank, the second and later by element.
    static constexpr int kWide = 0xFFFF;
    std::vector<std::vector<Posting>> m_first;
    std::unordered_map<uint64_t, std::vector<Posting>> m_more;
    std::vector<uint64_t> m_query;
    // What a query met of each item: its shared prefix tokens and the places of the last one.
    struct Met {
        int query = -1;
        int shared = 0;
        int lastQ = 0, lastC = 0;
        int length = 0;
        uint64_t signature = 0;
    };
    std::vector<Met> m_meeting;
    std::vector<int> m_met;  // the items met by the current query
    // Each item's tokens hashed to one of 64 bits, and how many of the query's tokens fall on
    // each bit: the query's tokens on the bits of an item bound what the two share.
    // For each place p of the query's sorted elements, the bits that k + 1 or more of the
    // elements from p on fall on (k < m_levels): what an item can share from p on is at most
    // the sum over k of its bits among them.
    std::vector<uint64_t> m_suffixBits;
    int m_levels = 0;
    int sharedFrom(int p, uint64_t signature) const
    {
        const uint64_t* level = m_suffixBits.data() + size_t(p) * size_t(m_levels);
        int bound = 0;
        for (int k = 0; k < m_levels && level[k]; ++k)
            bound += bitCount(signature & level[k]);
        return bound;
    }
    void prepareSuffixBits(int nq);
    int m_queries = 0;
};

int Analyzer::addText(QStringView normalized)
{
    const int id = m_texts.intern(normalized);
    if (size_t(id) + 1 == m_tokBegin.size()) {
        thread_local std::vector<QStringView> found;
        found.clear();
        const int weight = m_seg.tokenize(m_texts.at(id), found);
        for (QStringView t : found)
            m_tokens.push_back(m_tokenNames.intern(t));
        m_tokBegin.push_back(int32_t(m_tokens.size()));
        m_weight.push_back(weight);
    }
    return id;
}

void Analyzer::rankTokens()
{
    // Document frequency over the distinct texts: rare tokens first keep the probed lists short.
    const int tokenTotal = m_tokenNames.size();
    std::vector<int> df(size_t(tokenTotal), 0), seen(size_t(tokenTotal), -1);
    for (int t = 0; t < m_texts.size(); ++t) {
        const int32_t* tk = tokens(t);
        for (int i = 0, n = tokenCount(t); i < n; ++i) {
            if (seen[size_t(tk[i])] != t) {
                seen[size_t(tk[i])] = t;
                ++df[size_t(tk[i])];
            }
        }
    }
    std::vector<int> order(static_cast<size_t>(tokenTotal));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return df[size_t(a)] != df[size_t(b)] ? df[size_t(a)] < df[size_t(b)] : a < b; });
    m_rank.assign(size_t(tokenTotal), 0);
    for (int i = 0; i < tokenTotal; ++i)
        m_rank[size_t(order[size_t(i)])] = uint32_t(i);
    m_first.resize(size_t(tokenTotal));
    m_itemOf.assign(size_t(m_texts.size()), -1);
}

std::vector<Analyzer::Posting>* Analyzer::postings(uint64_t element)
{
    if ((element & 0xFFFFFFFFu) == 1)
        return &m_first[size_t(element >> 32)];
    return &m_more[element];
}

// The bit of a token in the signatures.
inline int elementBit(uint64_t element)
{
    return int((uint32_t(element >> 32) * 0x9E3779B1u) >> 26);
}

// The sorted elements of a text: (rank of the token, its occurrence 1, 2, ...).
static void elementsOf(const int32_t* tk, int n, const std::vector<uint32_t>& rank, std::vector<uint64_t>& out)
{
    out.clear();
    for (int i = 0; i < n; ++i)
        out.push_back(uint64_t(rank[size_t(tk[i])]) << 32);
    std::sort(out.begin(), out.end());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] |= (i > 0 && (out[i - 1] >> 32) == (out[i] >> 32)) ? (out[i - 1] & 0xFFFFFFFFu) + 1 : 1;
}

void Analyzer::index(int text)
{
    const int item = int(m_itemText.size());
    m_itemOf[size_t(text)] = item;
    m_itemText.push_back(text);
    const int n = tokenCount(text);
    elementsOf(tokens(text), n, m_rank, m_query);
    m_elements.insert(m_elements.end(), m_query.begin(), m_query.end());
    m_elemBegin.push_back(int64_t(m_elements.size()));
    uint64_t signature = 0;
    for (const uint64_t e : m_query)
        signature |= uint64_t(1) << elementBit(e);
    for (int i = 0, prefix = std::min(n, n / 2 + 1); i < prefix; ++i)
        postings(m_query[size_t(i)])
            ->push_back(
                {uint32_t(item), uint16_t(std::min(n, int(kWide))), uint16_t(std::min(i, int(kWide))), signature});
    m_meeting.emplace_back();
}

void Analyzer::prepareSuffixBits(int nq)
{
    int counts[64] = {};
    m_levels = 1;
    for (int p = 0; p < nq; ++p)
        m_levels = std::max(m_levels, ++counts[elementBit(m_query[size_t(p)])]);
    std::fill(std::begin(counts), std::end(counts), 0);
    m_suffixBits.assign(size_t(nq + 1) * size_t(m_levels), 0);
    for (int p = nq - 1; p >= 0; --p) {
        uint64_t* level = m_suffixBits.data() + size_t(p) * size_t(m_levels);
        std::copy(level + m_levels, level + 2 * m_levels, level);
        const int bit = elementBit(m_query[size_t(p)]);
        level[counts[bit]++] |= uint64_t(1) << bit;
    }
}

int Analyzer::overlapAfter(int item, int fromQ, int fromC) const
{
    const uint64_t* q = m_query.data() + fromQ;
    const uint64_t* qEnd = m_query.data() + m_query.size();
    const uint64_t* c = m_elements.data() + m_elemBegin[size_t(item)] + fromC;
    const uint64_t* cEnd = m_elements.data() + m_elemBegin[size_t(item) + 1];
    int shared = 0;
    while (q < qEnd && c < cEnd) {
        if (*q == *c) {
            ++shared;
            ++q;
            ++c;
        } else if (*q < *c) {
            ++q;
        } else {
            ++c;
        }
    }
    return shared;
}

int Analyzer::overlap(int item, const uint64_t* q, int nq) const
{
    const uint64_t* c = m_elements.data() + m_elemBegin[size_t(item)];
    const uint64_t* cEnd = m_elements.data() + m_elemBegin[size_t(item) + 1];
    const uint64_t* qEnd = q + nq;
    int shared = 0;
    while (q != qEnd && c != cEnd) {
        if (*q == *c) {
            ++shared;
            ++q;
            ++c;
        } else if (*q < *c) {
            ++q;
        } else {
            ++c;
        }
    }
    return shared;
}

int Analyzer::bestMatch(int text, int* score)
{
    const int nq = tokenCount(text);
    elementsOf(tokens(text), nq, m_rank, m_query);
    const int query = m_queries++;
    prepareSuffixBits(nq);
    // Every indexed text that shares a token of the query's prefix with its own prefix, with
    // how many it shares there and where the last one stands in each.
    m_met.clear();
    for (int i = 0, prefix = std::min(nq, nq / 2 + 1); i < prefix; ++i) {
        const uint64_t e = m_query[size_t(i)];
        const std::vector<Posting>* list = nullptr;
        if ((e & 0xFFFFFFFFu) == 1) {
            list = &m_first[size_t(e >> 32)];
        } else {
            const auto it = m_more.find(e);
            if (it == m_more.end())
                continue;
            list = &it->second;
        }
        if (m_cost)
            m_cost->candidates += qint64(list->size());
        for (const Posting& p : *list) {
            const int item = int(p.item);
            int nc = p.length;
            const int j = p.place;
            if (nc == kWide)
                nc = tokenCount(m_itemText[size_t(item)]);
            // The length, the tokens' bits, and at the first meeting the first shared token,
            // from the posting itself (50 is the least any match needs): what fails here fails
            // at every later meeting too.
            const int limit = MaxDistanceFor(50, nq, nc);
            if (std::abs(nq - nc) > limit || std::max(nq, nc) - sharedFrom(i, p.signature) > limit)
                continue;
            Met& m = m_meeting[size_t(item)];
            if (m.query != query) {
                if (j != kWide && std::max(nq, nc) - std::min(nq - i, nc - j) > limit)
                    continue;
                m = {query, 1, i, j, nc, p.signature};
                m_met.push_back(item);
            } else {
                ++m.shared;
                m.lastQ = i;
                m.lastC = j;
            }
        }
    }
    // The shared tokens after the last ones met can only follow both (and fall on its bits):
    // each candidate is dropped where even all of those would not beat the best so far.
    int best = -1, bestItem = -1;
    for (const int item : m_met) {
        const Met& m = m_meeting[size_t(item)];
        // Ties go to the earlier item: the memory, then the batch in list order.
        const int minScore = best < 0 ? 50 : (item < bestItem ? best : best + 1);
        if (minScore > 100)
            continue;
        const int nc = m.length;
        const int limit = MaxDistanceFor(minScore, nq, nc);
        const int longer = std::max(nq, nc);
        if (std::abs(nq - nc) > limit)
            continue;
        const bool placed = m.lastC != kWide;
        if (placed && longer - (m.shared + std::min(nq - 1 - m.lastQ, nc - 1 - m.lastC)) > limit)
            continue;
        if (longer - (m.shared + sharedFrom(m.lastQ + 1, m.signature)) > limit)
            continue;
        const int shared =
            placed ? m.shared + overlapAfter(item, m.lastQ + 1, m.lastC + 1) : overlap(item, m_query.data(), nq);
        if (longer - shared > limit)
            continue;
        if (m_cost)
            ++m_cost->comparisons;
        const int other = m_itemText[size_t(item)];
        const int d = BoundedEditDistance(tokens(text), nq, tokens(other), nc, limit);
        if (d > limit)
            continue;
        best = SimilarityScore(d, nq, nc);
        bestItem = item;
    }
    *score = best;
    return bestItem;
}

AnalysisResult Analyzer::run(const QVector<MemoryFile>& memory, const QVector<AnalysisFile>& files, bool keepSegments)
{
    // Memory units in file order, with their neighbours in the same file.
    for (const MemoryFile& f : memory) {
        const size_t first = m_units.size();
        for (const QString& source : f.sources) {
            const int t = addText(m_seg.normalizeUnit(source));
            if (tokenCount(t) == 0)
                continue;
            m_units.push_back({t, -1, -1, -1});
        }
        for (size_t u = first; u < m_units.size(); ++u) {
            if (u > first)
                m_units[u].prev = m_units[u - 1].text;
            if (u + 1 < m_units.size())
                m_units[u].next = m_units[u + 1].text;
        }
    }
    // The batch's segments; those without tokens are not analysed.
    std::vector<std::vector<Segment>> segments(size_t(files.size()));
    for (int f = 0; f < files.size(); ++f) {
        for (const QString& sentence : files.at(f).sentences) {
            const int t = addText(m_seg.normalize(sentence));
            if (tokenCount(t) > 0)
                segments[size_t(f)].push_back({t});
        }
    }
    m_firstUnit.assign(size_t(m_texts.size()), -1);
    for (int u = int(m_units.size()) - 1; u >= 0; --u) {
        m_units[size_t(u)].nextSame = m_firstUnit[size_t(m_units[size_t(u)].text)];
        m_firstUnit[size_t(m_units[size_t(u)].text)] = u;
    }
    rankTokens();
    // Every text may be indexed: room for all at once instead of growing by copies.
    m_itemText.reserve(size_t(m_texts.size()));
    m_meeting.reserve(size_t(m_texts.size()));
    m_elemBegin.reserve(size_t(m_texts.size()) + 1);
    m_elements.reserve(m_tokens.size());
    for (const Unit& u : m_units)
        if (m_itemOf[size_t(u.text)] < 0)
            index(u.text);
    if (m_cost)
        m_cost->memoryUnits = qint64(m_units.size());

    AnalysisResult result;
    std::vector<int> seenIn(size_t(m_texts.size()), -1);  // text -> the last file it was met in
    for (int f = 0; f < files.size(); ++f) {
        FileAnalysis fa;
        fa.name = files.at(f).name;
        const std::vector<Segment>& segs = segments[size_t(f)];
        for (size_t k = 0; k < segs.size(); ++k) {
            const int t = segs[k].text;
            SegmentResult r;
            r.words = m_weight[size_t(t)];
            if (m_firstUnit[size_t(t)] >= 0) {
                const int prev = k > 0 ? segs[k - 1].text : -1;
                const int next = k + 1 < segs.size() ? segs[k + 1].text : -1;
                r.band = Band::Exact;
                r.score = 100;
                for (int u = m_firstUnit[size_t(t)]; u >= 0; u = m_units[size_t(u)].nextSame) {
                    if (m_units[size_t(u)].prev == prev && m_units[size_t(u)].next == next) {
                        r.band = Band::Context;
                        r.score = 101;
                        break;
                    }
                }
                r.match = m_texts.at(t).toString();
            } else if (seenIn[size_t(t)] >= 0) {
                r.band = seenIn[size_t(t)] == f ? Band::Repetition : Band::CrossFile;
                r.score = 100;
                r.match = m_texts.at(t).toString();
            } else {
                int score = -1;
                const int item = bestMatch(t, &score);
                r.band = item < 0 ? Band::New : FuzzyBand(score);
                r.score = item < 0 ? -1 : score;
                if (item >= 0)
                    r.match = m_texts.at(m_itemText[size_t(item)]).toString();
                index(t);
            }
            seenIn[size_t(t)] = f;
            BandTally& b = fa.bands[size_t(r.band)];
            ++b.segments;
            b.words += r.words;
            BandTally& all = result.totals[size_t(r.band)];
            ++all.segments;
            all.words += r.words;
            if (keepSegments) {
                r.text = m_texts.at(t).toString();
                fa.segments.push_back(std::move(r));
            }
        }
        result.files.push_back(std::move(fa));
    }
    if (m_cost) {
        m_cost->indexedTexts = qint64(m_itemText.size());
        size_t bytes = m_texts.bytes() + m_tokenNames.bytes() + m_tokens.capacity() * 4 + m_elements.capacity() * 8
            + m_elemBegin.capacity() * 8;
        for (const std::vector<Posting>& l : m_first)
            bytes += l.capacity() * sizeof(Posting) + sizeof(l);
        for (const auto& e : m_more)
            bytes += e.second.capacity() * sizeof(Posting) + sizeof(e) + 16;
        bytes += m_meeting.capacity() * sizeof(Met);
        m_cost->indexBytes = bytes;
    }
    return result;
}

}  // namespace

AnalysisResult AnalyzeTranslation(const QVector<MemoryFile>& memory, const QVector<AnalysisFile>& files,
                                  const CountOptions& options, bool keepSegments, AnalysisCost* cost)
{
    return Analyzer(options, cost).run(memory, files, keepSegments);
}

}  // namespace tw
