// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyTable.h"

#include "CharClass.h"
#include "io/LargeBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tw {

namespace {
// Blocks for long strings never grow beyond this; a string needing more than a quarter of it gets
// a block of its own in store().
constexpr size_t kBlockSize = size_t(1) << 20;

// Room for n bytes or units of a key or a sentence, with some slack for longer ones to come, but
// not twice the room for a sentence of hundreds of megabytes.
inline size_t roomFor(size_t n)
{
    // Adds half of n again, capped at 1 MiB of slack, and never less than 64: n = 100 gives 150, n
    // = 10 gives 64, n = 100,000,000 gives 101,048,576.
    return std::max<size_t>(n + std::min<size_t>(n / 2, size_t(1) << 20), 64);
}

// Read access (0) with high temporal locality (3); a hint only, so it changes no result.
inline void prefetch(const void* p)
{
    __builtin_prefetch(p, 0, 3);
}
}  // namespace

FrequencyTable::FrequencyTable(FrequencyTable&& other) noexcept
{
    *this = std::move(other);
}

// Takes other's chunks, slot array and blocks as they are; other.m_slots is nulled before
// other.clear() so that clear() does not free the slot array this table now owns.
FrequencyTable& FrequencyTable::operator=(FrequencyTable&& other) noexcept
{
    if (this == &other)
        return *this;
    std::free(m_slots);
    m_chunks = std::move(other.m_chunks);
    m_size = other.m_size;
    m_slots = other.m_slots;
    m_slotMask = other.m_slotMask;
    m_blocks = std::move(other.m_blocks);
    m_blockFree = other.m_blockFree;
    m_blockPos = other.m_blockPos;
    m_nextBlock = other.m_nextBlock;
    other.m_slots = nullptr;
    other.m_chunks.clear();
    other.m_blocks.clear();
    other.clear();
    return *this;
}

FrequencyTable::~FrequencyTable()
{
    std::free(m_slots);
}

// The buffer is sized for the widest case, n UTF-16 units plus 16 padding bytes, and reused: the
// returned key points into buf and is valid only until buf changes. Example: "Ab" folded gives
// "ab", the OR of its units is 0x63, so the key is two bytes 'a','b' followed by 16 zero bytes.
FrequencyTable::Key FrequencyTable::makeKey(QStringView s, bool fold, std::vector<unsigned char>& buf)
{
    const qsizetype n = s.size();
    if (buf.size() < size_t(n) * 2 + 16)
        buf.resize(roomFor(size_t(n) * 2 + 16));
    const char16_t* in = s.utf16();
    char16_t* wide = reinterpret_cast<char16_t*>(buf.data());
    qsizetype length = n;
    if (fold) {
        const char16_t* lower = charclass::lowerTable();
        qsizetype k = 0;
        for (; k < n; ++k) {
            const char16_t l = lower[in[k]];
            // The one-unit table has no answer here, so the whole string is lower-cased by Qt
            // below; its length may then differ from n.
            if (l == 0 && in[k] != 0)
                break;  // a surrogate, or a lower case longer than one unit
            wide[k] = l;
        }
        if (k < n) {
            const QString full = s.toString().toLower();
            length = full.size();
            if (buf.size() < size_t(length) * 2 + 16)
                buf.resize(roomFor(size_t(length) * 2 + 16));
            // The resize may have moved the buffer, so wide is taken again.
            wide = reinterpret_cast<char16_t*>(buf.data());
            std::memcpy(wide, full.utf16(), size_t(length) * 2);
        }
    } else if (n > 0) {
        std::memcpy(wide, in, size_t(n) * 2);
    }
    char16_t all = 0;
    for (qsizetype k = 0; k < length; ++k)
        all |= wide[k];
    // Any unit at or above U+0100 sets a bit at or above 0x100 in the OR, so one test covers the
    // whole string.
    const bool latin1 = all < 0x100;
    unsigned char* out = buf.data();
    if (latin1) {
        for (qsizetype k = 0; k < length; ++k)  // forward: byte k never overtakes unit k
            out[k] = static_cast<unsigned char>(wide[k]);
    }
    const quint32 bytes = latin1 ? quint32(length) : quint32(length) * 2;
    // hashBytes reads the last word, and equals reads 16 bytes, past the text; both rely on these
    // zeros. The buffer holds 2n + 16 bytes, so the padding fits in both encodings.
    std::memset(out + bytes, 0, 16);
    return Key{out, quint32(length), hashBytes(out, quint32(length), latin1), latin1};
}

QString FrequencyTable::Key::toString() const
{
    if (latin1)
        return QString::fromLatin1(static_cast<const char*>(data), qsizetype(length));
    return QString(reinterpret_cast<const QChar*>(data), qsizetype(length));
}

// Entry i lives in chunk top - 6, where top is the highest bit of i + 64. Index 63 gives v = 127
// and chunk 0, slot 63; index 64 gives v = 128, top = 7, chunk 1 (128 entries), slot 0. A chunk is
// allocated only when its first entry is appended, and existing entries never move.
FrequencyTable::Entry& FrequencyTable::append()
{
    const quint32 v = quint32(m_size) + (1u << kFirstChunkBits);
    const int top = 31 - __builtin_clz(v);
    const size_t chunk = size_t(top - kFirstChunkBits);
    if (chunk == m_chunks.size()) {
        m_chunks.emplace_back(new Entry[size_t(1) << top]);
        AdviseHugePages(m_chunks.back().get(), sizeof(Entry) << top);
    }
    ++m_size;
    return m_chunks[chunk][v - (1u << top)];
}

// Hash, length and encoding are compared first, so memcmp runs only for likely matches; mergeFrom
// uses this to compare two stored entries.
bool FrequencyTable::sameText(const Entry& a, const Entry& b)
{
    if (a.hash != b.hash || a.length != b.length || a.latin1 != b.latin1)
        return false;
    return std::memcmp(a.text(), b.text(), a.textBytes()) == 0;
}

// Linear probing from the hash's home slot until an empty slot (index 0). An empty slot always
// exists because insert keeps the table at most three quarters full. The key is not case-folded.
int FrequencyTable::find(QStringView s) const
{
    if (!m_slots)
        return -1;
    std::vector<unsigned char> buf;
    const Key key = makeKey(s, false, buf);
    for (quint32 i = key.hash & m_slotMask;; i = (i + 1) & m_slotMask) {
        const Slot slot = m_slots[i];
        if (slot.index == 0)
            return -1;
        if (slot.hash == key.hash && equals(entry(int(slot.index - 1)), key))
            return int(slot.index - 1);
    }
}

int FrequencyTable::add(QStringView s, qint32 count)
{
    std::vector<unsigned char> buf;
    return add(makeKey(s, false, buf), count);
}

// Text of up to 16 bytes is copied with the key's zero padding into the entry, so equals can
// compare two words. Longer text is rounded up to an even byte count and placed in a block.
void FrequencyTable::store(Entry& e, const Key& key)
{
    const size_t bytes = key.bytes();
    if (bytes <= kInline) {
        std::memcpy(e.bytes, key.data, kInline);  // with the key's zero padding
        return;
    }
    const size_t aligned = (bytes + 1) & ~size_t(1);  // keep UTF-16 strings 2-byte aligned
    char* p;
    if (aligned > kBlockSize / 4) {
        // A long string gets a block of its own; the current block stays open.
        m_blocks.emplace_back(new char[aligned]);
        p = m_blocks.back().get();
    } else {
        // The rest of the current block is abandoned. Example: with the first 4096-byte block
        // full, a 5000-byte string doubles the size to 8192, and the next block will be 16384,
        // never more than 1 MiB.
        if (aligned > m_blockFree) {
            // Blocks grow from small: most texts, and so most tallies, are short.
            size_t size = m_nextBlock;
            while (size < aligned)
                size *= 2;
            m_blocks.emplace_back(new char[size]);
            m_blockPos = m_blocks.back().get();
            m_blockFree = size;
            m_nextBlock = std::min(kBlockSize, size * 2);
        }
        p = m_blockPos;
        m_blockPos += aligned;
        m_blockFree -= aligned;
    }
    std::memcpy(p, key.data, bytes);
    e.data = p;
}

// Rehashing uses the hash stored in each slot, so no entry is read. Entry order and indices stay
// unchanged. Zeroed memory from calloc means every slot starts empty.
void FrequencyTable::grow()
{
    // The load stays at or below three quarters: probes read hashes only, eight to a line.
    const quint32 n = m_slots ? (m_slotMask + 1) * 2 : 64;
    Slot* fresh = static_cast<Slot*>(std::calloc(n, sizeof(Slot)));
    if (!fresh)
        throw std::bad_alloc();
    // A large index is read at random: huge pages spare most of its address translations.
    AdviseHugePages(fresh, size_t(n) * sizeof(Slot));
    const quint32 mask = n - 1;
    if (m_slots) {
        for (quint32 j = 0; j <= m_slotMask; ++j) {
            const Slot s = m_slots[j];
            if (s.index == 0)
                continue;
            quint32 i = s.hash & mask;
            while (fresh[i].index != 0)
                i = (i + 1) & mask;
            fresh[i] = s;
        }
        std::free(m_slots);
    }
    m_slots = fresh;
    m_slotMask = mask;
}

int FrequencyTable::insert(const Key& key, qint32 count)
{
    // Grows before the insert that would pass a load of 3/4. With 64 slots, inserting the 49th
    // entry gives 49 * 4 = 196 > 192, so at most 48 of the 64 slots are used.
    if (!m_slots || (quint64(m_size) + 1) * 4 > quint64(m_slotMask + 1) * 3)
        grow();
    // No equality check here: callers call insert only after a probe found no equal entry. This
    // probe takes the first empty slot along the same chain.
    quint32 i = key.hash & m_slotMask;
    while (m_slots[i].index != 0)
        i = (i + 1) & m_slotMask;
    const int index = m_size;
    Entry& e = append();
    e.count = count;
    e.length = key.length;
    e.hash = key.hash;
    e.latin1 = key.latin1;
    store(e, key);
    m_slots[i] = Slot{key.hash, quint32(index) + 1};
    return index;
}

// Entries copied by mergeFrom point into other's blocks, so those blocks must live as long as this
// table. m_blockPos and m_blockFree are reset so that later stores never write into an adopted
// block.
void FrequencyTable::adoptBlocks(FrequencyTable& other)
{
    for (auto& b : other.m_blocks)
        m_blocks.push_back(std::move(b));
    // New strings of this table go to a fresh block: the adopted ones are never written again.
    m_blockFree = 0;
    m_blockPos = nullptr;
    other.m_blocks.clear();
}

void FrequencyTable::mergeFrom(FrequencyTable& other)
{
    if (&other == this)
        return;
    // Into an empty table: take other whole, unless it holds the empty string, which is
    // never appended.
    if (m_size == 0 && (other.m_size == 0 || other.find(QStringView()) < 0)) {
        *this = std::move(other);
        return;
    }
    constexpr int kAhead = 8;
    // Slots are prefetched eight entries ahead, so each probe is likely to find its slot already
    // in cache.
    for (int k = 0; k < other.m_size; ++k) {
        if (k + kAhead < other.m_size)
            prefetchSlots(other.entry(k + kAhead).hash);
        const Entry& e = other.entry(k);
        // Empty strings are dropped, as the header promises for merges.
        if (e.length == 0)
            continue;
        if (!m_slots || (quint64(m_size) + 1) * 4 > quint64(m_slotMask + 1) * 3)
            grow();
        quint32 i = e.hash & m_slotMask;
        for (;; i = (i + 1) & m_slotMask) {
            const Slot s = m_slots[i];
            if (s.index == 0) {
                const int index = m_size;
                Entry& mine = append();
                mine = e;  // a short text moves with the entry, a long one stays in other's blocks
                m_slots[i] = Slot{e.hash, quint32(index) + 1};
                break;
            }
            if (s.hash == e.hash) {
                Entry& mine = entry(int(s.index - 1));
                if (sameText(mine, e)) {
                    mine.count += e.count;
                    break;
                }
            }
        }
    }
    // This must follow the loop: copied long entries still point into other's blocks. Clearing
    // other afterwards does not free those blocks.
    adoptBlocks(other);
    other.clear();
}

namespace {
// Both tables are built once, on first use, as a function-local static. Index 0 is written as zero
// rather than read from the lower-case table.
const unsigned char* foldTable(bool fold)
{
    struct Tables {
        unsigned char lower[256];
        unsigned char same[256];
        Tables()
        {
            // Below U+0100 every lower case is below U+0100 too.
            const char16_t* l = charclass::lowerTable();
            for (int c = 0; c < 256; ++c) {
                lower[c] = static_cast<unsigned char>(c == 0 ? 0 : l[c]);
                same[c] = static_cast<unsigned char>(c);
            }
        }
    };
    static const Tables t;
    return fold ? t.lower : t.same;
}
}  // namespace

FrequencyTable::Queue::Queue(FrequencyTable& table, bool caseSensitive)
    : m_table(table), m_caseSensitive(caseSensitive), m_fold8(foldTable(!caseSensitive))
{
}

void FrequencyTable::prefetchSlots(quint32 hash) const
{
    if (m_slots)
        prefetch(m_slots + (hash & m_slotMask));
}

// Returns the first entry whose slot hash matches. That entry may not equal the key on a hash
// collision; add with a hint checks equality before using it.
int FrequencyTable::prefetchEntry(quint32 hash) const
{
    if (!m_slots)
        return -1;
    for (quint32 i = hash & m_slotMask;; i = (i + 1) & m_slotMask) {
        const Slot s = m_slots[i];
        if (s.index == 0)
            return -1;
        if (s.hash == hash) {
            prefetch(&entry(int(s.index - 1)));
            return int(s.index - 1);
        }
    }
}

// kDepth is a power of two, so the mask wraps the head index around the ring of eight.
void FrequencyTable::Queue::addOldest()
{
    m_table.add(m_keys[m_head], 1, m_hints[m_head]);
    m_head = (m_head + 1) & (kDepth - 1);
    --m_count;
}

// The buffer only grows. A pointer returned here stays valid until a later call needs more room.
char16_t* FrequencyTable::Queue::text(qsizetype n)
{
    if (m_text.size() < size_t(n) + 8)
        m_text.resize(roomFor(size_t(n) + 8));
    return m_text.data();
}

namespace {
// Up to eight code units, all below U+0100, folded through fold8 (the byte table, or as it folds
// for SSE2) into the bytes of w; false when one is not below U+0100. Up to readable, units past
// the m of the text may be read.
inline bool foldLatin1(const char16_t* from, qsizetype m, const char16_t* readable, const unsigned char* fold8, bool fold, quint64* w)
{
#ifdef __SSE2__
    // From offset 8 - m on: m lanes kept, the rest cleared.
    alignas(16) static const quint16 keepLanes[16] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0};
    // The vector path is taken only when eight units may be read. For m below 8, the mask is
    // loaded from keepLanes at offset 8 - m: for m = 3 this reads offset 5, which keeps lanes 0 to
    // 2 and zeroes lanes 3 to 7.
    if (readable - from >= 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if (m < 8)
            v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(keepLanes + 8 - m)));
        // Each lane whose high byte is zero gives 0xFFFF. The mask over all 16 bytes is 0xFFFF
        // only when all eight units are below U+0100.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF00))), _mm_setzero_si128())) != 0xFFFF)
            return false;
        if (fold) {
            // A-Z and U+00C0..U+00DE but U+00D7 lower by 0x20.
            const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('A' - 1)), _mm_cmplt_epi16(v, _mm_set1_epi16('Z' + 1)));
            const __m128i latin = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(0xD7)),
                                                   _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0xBF)), _mm_cmplt_epi16(v, _mm_set1_epi16(0xDF))));
            v = _mm_add_epi16(v, _mm_and_si128(_mm_or_si128(ascii, latin), _mm_set1_epi16(0x20)));
        }
        *w = quint64(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
        return true;
    }
#else
    Q_UNUSED(readable);
    Q_UNUSED(fold);
#endif
    quint64 r = 0;
    for (qsizetype j = 0; j < m; ++j) {
        if (from[j] >= 0x100)
            return false;
        r |= quint64(fold8[from[j]]) << (8 * j);
    }
    *w = r;
    return true;
}
}  // namespace

// The hash is built exactly as hashBytes would build it: the same seed, one mix per 8 bytes, and a
// last partial word padded with zeros. So queued keys match keys made by FrequencyTable::makeKey.
// Example n = 11: one full word plus three units; output bytes 8..31 are written, within n + 24 =
// 35.
bool FrequencyTable::Queue::latin1Key(const char16_t* from, qsizetype n, const char16_t* readable, unsigned char* out, Key& key) const
{
    const bool fold = !m_caseSensitive;
    quint64 h = hashSeed(quint32(n), true);
    quint64 w;
    qsizetype k = 0;
    for (; k + 8 <= n; k += 8) {
        if (!foldLatin1(from + k, 8, readable, m_fold8, fold, &w))
            return false;
        std::memcpy(out + k, &w, 8);
        h = hashMix(h, w);
    }
    w = 0;
    if (k < n) {
        if (!foldLatin1(from + k, n - k, readable, m_fold8, fold, &w))
            return false;
        h = hashMix(h, w);
    }
    // Written even when k == n (w is then zero). Together with the memset, this leaves at least 16
    // zero bytes after the text.
    std::memcpy(out + k, &w, 8);
    std::memset(out + k + 8, 0, 16);
    key.data = out;
    key.length = quint32(n);
    key.hash = hashFinish(h);
    key.latin1 = true;
    return true;
}

// n + 32 bytes covers latin1Key's n + 24. On failure the fallback rebuilds the key from scratch in
// the same buffer, overwriting any bytes latin1Key had already written.
void FrequencyTable::Queue::makeKey(const char16_t* from, qsizetype n, const char16_t* readable, std::vector<unsigned char>& buf, Key& key) const
{
    if (buf.size() < size_t(n) + 32)
        buf.resize(roomFor(size_t(n) + 32));
    if (!latin1Key(from, n, readable, buf.data(), key))
        key = FrequencyTable::makeKey(QStringView(from, n), !m_caseSensitive, buf);
}

// Each ring slot has its own buffer, so the data of waiting keys stays valid while newer keys are
// built. When the ring is full, the oldest key is added first to free its slot.
void FrequencyTable::Queue::push(const char16_t* from, qsizetype n, const char16_t* readable)
{
    if (m_count == kDepth)
        addOldest();
    const int slot = (m_head + m_count) & (kDepth - 1);
    Key& key = m_keys[slot];
    makeKey(from, n, readable, m_keyBuffers[slot], key);
    m_hints[slot] = -1;
    ++m_count;
    m_table.prefetchSlots(key.hash);
    // The key pushed four pushes earlier has had its slots prefetched by now, so its entry is
    // fetched next. Example: head 0 and count 5 give k = (0 + 5 - 1 - 4) & 7 = 0, the oldest key.
    if (m_count > kDepth / 2) {
        const int k = (m_head + m_count - 1 - kDepth / 2) & (kDepth - 1);
        m_hints[k] = m_table.prefetchEntry(m_keys[k].hash);
    }
}

// Until flush runs, up to eight pushed keys are not yet counted in the table.
void FrequencyTable::Queue::flush()
{
    while (m_count > 0)
        addOldest();
}

QString FrequencyTable::value(int i) const
{
    const Entry& e = entry(i);
    if (e.latin1)
        return QString::fromLatin1(static_cast<const char*>(e.text()), qsizetype(e.length));
    return QString(reinterpret_cast<const QChar*>(e.text()), qsizetype(e.length));
}

// Frees every chunk, block and the slot array, and resets the block size for this table's own
// strings back to 4096.
void FrequencyTable::clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_size = 0;
    std::free(m_slots);
    m_slots = nullptr;
    m_slotMask = 0;
    m_blocks.clear();
    m_blockFree = 0;
    m_blockPos = nullptr;
    m_nextBlock = kFirstBlockSize;
}

}  // namespace tw
