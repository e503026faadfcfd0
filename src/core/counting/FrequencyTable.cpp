#include "FrequencyTable.h"

#include "CharClass.h"
#include "io/LargeBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tw {

namespace {
constexpr size_t kBlockSize = size_t(1) << 20;

// The hash works on four code units at a time; makeKey and foldKey must agree on it.
constexpr quint64 kMul = 0x9E3779B97F4A7C15ULL;
inline quint64 mixWord(quint64 h, quint64 w)
{
    return (h ^ w) * kMul + (h >> 29);
}
inline quint32 finish(quint64 h, qsizetype n)
{
    h ^= quint64(n);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 32;
    return quint32(h);
}
constexpr quint64 kLanes(quint64 v)
{
    return v * 0x0001000100010001ULL;
}

// Up to four code units as one little-endian word (the hash's unit), zero-padded.
inline quint64 loadTail(const char16_t* p, qsizetype n)
{
    quint64 w = 0;
    for (qsizetype k = 0; k < n; ++k)
        w |= quint64(p[k]) << (16 * k);
    return w;
}

inline void prefetch(const void* p)
{
    __builtin_prefetch(p, 0, 3);
}
}  // namespace

FrequencyTable::FrequencyTable(FrequencyTable&& other) noexcept
{
    *this = std::move(other);
}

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

FrequencyTable::Key FrequencyTable::makeKey(QStringView s)
{
    return makeKeyOf(s);
}

FrequencyTable::Key FrequencyTable::makeKeyOf(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    quint64 h = 0;
    quint64 all = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        all |= w;
        h = mixWord(h, w);
    }
    if (i < n) {
        const quint64 w = loadTail(p + i, n - i);
        all |= w;
        h = mixWord(h, w);
    }
    return Key{s, finish(h, n), (all & kLanes(0xFF00)) == 0};
}

bool FrequencyTable::foldKey(QStringView s, char16_t* out, Key* key)
{
    return foldKeyOf(s, out, key);
}

bool FrequencyTable::foldKeyOf(QStringView s, char16_t* out, Key* key)
{
    const char16_t* p = s.utf16();
    const char16_t* lower = charclass::lowerTable();
    const qsizetype n = s.size();
    quint64 h = 0;
    quint64 all = 0;
    // Per 16-bit lane (all below 0x80): bit 7 of w + (0x80 - 'A') is set from 'A' on, bit 7
    // of w + (0x80 - '[') from '[' on; the difference marks 'A'..'Z'.
    auto foldAscii = [](quint64 w) {
        const quint64 ge = w + kLanes(0x80 - 'A');
        const quint64 gt = w + kLanes(0x80 - '[');
        return w | ((ge & ~gt & kLanes(0x80)) >> 2);
    };
    // Beyond ASCII, one table look-up per code unit; 0 marks what the table cannot fold.
    auto foldUnits = [lower](const char16_t* in, char16_t* o, qsizetype count) {
        for (qsizetype k = 0; k < count; ++k) {
            const char16_t l = lower[in[k]];
            if (l == 0 && in[k] != 0)
                return false;
            o[k] = l;
        }
        return true;
    };
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (!(w & kLanes(0xFF80))) {
            w = foldAscii(w);
            std::memcpy(out + i, &w, 8);
        } else {
            if (!foldUnits(p + i, out + i, 4))
                return false;
            std::memcpy(&w, out + i, 8);
        }
        all |= w;
        h = mixWord(h, w);
    }
    if (i < n) {
        quint64 w = loadTail(p + i, n - i);
        if (!(w & kLanes(0xFF80))) {
            w = foldAscii(w);
            for (qsizetype k = i, v = 0; k < n; ++k, v += 16)
                out[k] = char16_t(w >> v);
        } else {
            if (!foldUnits(p + i, out + i, n - i))
                return false;
            w = loadTail(out + i, n - i);
        }
        all |= w;
        h = mixWord(h, w);
    }
    *key = Key{QStringView(out, n), finish(h, n), (all & kLanes(0xFF00)) == 0};
    return true;
}

const FrequencyTable::Entry& FrequencyTable::entry(int i) const
{
    const quint32 v = quint32(i) + (1u << kFirstChunkBits);
    const int top = 31 - __builtin_clz(v);
    return m_chunks[size_t(top - kFirstChunkBits)][v - (1u << top)];
}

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

bool FrequencyTable::equals(const Entry& e, const Key& key)
{
    if (e.length != quint32(key.text.size()) || e.latin1 != key.latin1)
        return false;  // a string is stored in one byte per character whenever it can be
    const void* text = e.text();
    if (e.latin1) {
        const unsigned char* a = static_cast<const unsigned char*>(text);
        const char16_t* b = key.text.utf16();
        for (quint32 i = 0; i < e.length; ++i)
            if (b[i] != a[i])
                return false;
        return true;
    }
    return std::memcmp(text, key.text.utf16(), size_t(e.length) * 2) == 0;
}

bool FrequencyTable::sameText(const Entry& a, const Entry& b)
{
    if (a.hash != b.hash || a.length != b.length || a.latin1 != b.latin1)
        return false;
    return std::memcmp(a.text(), b.text(), a.textBytes()) == 0;
}

void FrequencyTable::prefetchSlots(quint32 hash) const
{
    if (m_slots)
        prefetch(m_slots + (hash & m_slotMask));
}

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

int FrequencyTable::find(QStringView s) const
{
    if (!m_slots)
        return -1;
    const Key key = makeKey(s);
    for (quint32 i = key.hash & m_slotMask;; i = (i + 1) & m_slotMask) {
        const Slot slot = m_slots[i];
        if (slot.index == 0)
            return -1;
        if (slot.hash == key.hash && equals(entry(int(slot.index - 1)), key))
            return int(slot.index - 1);
    }
}

void FrequencyTable::store(Entry& e, QStringView s)
{
    const size_t bytes = e.textBytes();
    char* p;
    if (bytes <= kInline) {
        p = e.bytes;
    } else {
        const size_t aligned = (bytes + 1) & ~size_t(1);  // keep UTF-16 strings 2-byte aligned
        if (aligned > kBlockSize / 4) {
            // A long string gets a block of its own; the current block stays open.
            m_blocks.emplace_back(new char[aligned]);
            p = m_blocks.back().get();
        } else {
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
        e.data = p;
    }
    if (e.latin1) {
        const char16_t* in = s.utf16();
        for (size_t i = 0; i < bytes; ++i)
            p[i] = char(in[i]);
    } else {
        std::memcpy(p, s.utf16(), bytes);
    }
}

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

int FrequencyTable::add(const Key& key, qint32 count)
{
    if (!m_slots || (quint64(m_size) + 1) * 4 > quint64(m_slotMask + 1) * 3)
        grow();
    quint32 i = key.hash & m_slotMask;
    for (;; i = (i + 1) & m_slotMask) {
        const Slot s = m_slots[i];
        if (s.index == 0)
            break;
        if (s.hash == key.hash) {
            Entry& e = entry(int(s.index - 1));
            if (equals(e, key)) {
                e.count += count;
                return int(s.index - 1);
            }
        }
    }
    const int index = m_size;
    Entry& e = append();
    e.count = count;
    e.length = quint32(key.text.size());
    e.hash = key.hash;
    e.latin1 = key.latin1;
    store(e, key.text);
    m_slots[i] = Slot{key.hash, quint32(index) + 1};
    return index;
}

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
    for (int k = 0; k < other.m_size; ++k) {
        if (k + kAhead < other.m_size)
            prefetchSlots(other.entry(k + kAhead).hash);
        const Entry& e = other.entry(k);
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
    adoptBlocks(other);
    other.clear();
}

std::vector<char16_t>& FrequencyTable::Queue::buffer(qsizetype n)
{
    std::vector<char16_t>& buf = m_buffers[(m_head + m_count) & (kDepth - 1)];
    if (buf.size() < size_t(n) || buf.empty())
        buf.resize(std::max<size_t>(size_t(n) * 2, 64));
    return buf;
}

void FrequencyTable::Queue::addOldest()
{
    m_table.add(m_keys[m_head], 1, m_hints[m_head]);
    m_head = (m_head + 1) & (kDepth - 1);
    --m_count;
}

char16_t* FrequencyTable::Queue::text(qsizetype n)
{
    if (m_count == kDepth)
        addOldest();
    return buffer(n).data();
}

void FrequencyTable::Queue::push(const char16_t* from, qsizetype n)
{
    if (m_count == kDepth)
        addOldest();
    const int slot = (m_head + m_count) & (kDepth - 1);
    std::vector<char16_t>& buf = buffer(n);
    Key& key = m_keys[slot];
    if (m_caseSensitive) {
        if (from != buf.data())
            std::memcpy(buf.data(), from, size_t(n) * 2);
        key = makeKeyOf(QStringView(buf.data(), n));
    } else if (!foldKeyOf(QStringView(from, n), buf.data(), &key)) {
        // A surrogate pair or a character whose lower case is longer: in full.
        const QString lower = QString(reinterpret_cast<const QChar*>(from), n).toLower();
        if (buf.size() < size_t(lower.size()))
            buf.resize(size_t(lower.size()));
        std::memcpy(buf.data(), lower.utf16(), size_t(lower.size()) * 2);
        key = makeKeyOf(QStringView(buf.data(), lower.size()));
    }
    m_hints[slot] = -1;
    ++m_count;
    m_table.prefetchSlots(key.hash);
    if (m_count > kDepth / 2) {
        const int k = (m_head + m_count - 1 - kDepth / 2) & (kDepth - 1);
        m_hints[k] = m_table.prefetchEntry(m_keys[k].hash);
    }
}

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
