#include "FrequencyTable.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {
constexpr size_t kBlockSize = size_t(1) << 20;

} // namespace

// The hash works on four code units at a time; makeKey and foldAsciiKey must agree on it.
namespace {
constexpr quint64 kMul = 0x9E3779B97F4A7C15ULL;
inline quint64 mixWord(quint64 h, quint64 w) { return (h ^ w) * kMul + (h >> 29); }
inline quint32 finish(quint64 h, qsizetype n)
{
    h ^= quint64(n);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 32;
    return quint32(h);
}
constexpr quint64 kLanes(quint64 v) { return v * 0x0001000100010001ULL; }
} // namespace

FrequencyTable::Key FrequencyTable::makeKey(QStringView s)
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
        quint64 w = 0;
        for (int k = 0; i + k < n; ++k)
            w |= quint64(p[i + k]) << (16 * k);
        all |= w;
        h = mixWord(h, w);
    }
    return Key{s, finish(h, n), (all & kLanes(0xFF00)) == 0};
}

bool FrequencyTable::foldAsciiKey(QStringView s, char16_t* out, Key* key)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    quint64 h = 0;
    qsizetype i = 0;
    auto fold = [](quint64 w) {
        // Per 16-bit lane (all below 0x80): bit 7 of w + (0x80 - 'A') is set from 'A' on,
        // bit 7 of w + (0x80 - '[') from '[' on; the difference marks 'A'..'Z'.
        const quint64 ge = w + kLanes(0x80 - 'A');
        const quint64 gt = w + kLanes(0x80 - '[');
        const quint64 upper = ge & ~gt & kLanes(0x80);
        return w | (upper >> 2);
    };
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (w & kLanes(0xFF80))
            return false;
        w = fold(w);
        std::memcpy(out + i, &w, 8);
        h = mixWord(h, w);
    }
    if (i < n) {
        quint64 w = 0;
        for (int k = 0; i + k < n; ++k)
            w |= quint64(p[i + k]) << (16 * k);
        if (w & kLanes(0xFF80))
            return false;
        w = fold(w);
        for (int k = 0; i + k < n; ++k)
            out[i + k] = char16_t(w >> (16 * k));
        h = mixWord(h, w);
    }
    *key = Key{QStringView(out, n), finish(h, n), true};
    return true;
}

bool FrequencyTable::equals(const Entry& e, QStringView s) const
{
    if (e.length != quint32(s.size()))
        return false;
    if (e.latin1) {
        const unsigned char* a = static_cast<const unsigned char*>(e.data);
        const char16_t* b = s.utf16();
        for (quint32 i = 0; i < e.length; ++i)
            if (b[i] != a[i])
                return false;
        return true;
    }
    return std::memcmp(e.data, s.utf16(), size_t(e.length) * 2) == 0;
}

int FrequencyTable::probe(QStringView s, quint32 hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    for (;;) {
        const qint32 idx = m_slots[i];
        if (idx < 0)
            return int(i);
        const Entry& e = m_entries[size_t(idx)];
        if (e.hash == hash && equals(e, s))
            return int(i);
        i = (i + 1) & mask;
    }
}

int FrequencyTable::find(QStringView s) const
{
    if (m_slots.empty())
        return -1;
    return m_slots[size_t(probe(s, makeKey(s).hash))];
}

const void* FrequencyTable::store(QStringView s, bool latin1)
{
    const size_t bytes = latin1 ? size_t(s.size()) : size_t(s.size()) * 2;
    if (bytes == 0)
        return "";
    const size_t aligned = (bytes + 1) & ~size_t(1);  // keep UTF-16 strings 2-byte aligned
    char* p;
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
    if (latin1) {
        for (qsizetype i = 0; i < s.size(); ++i)
            p[i] = char(s[i].unicode());
    } else {
        std::memcpy(p, s.utf16(), bytes);
    }
    return p;
}

void FrequencyTable::grow()
{
    const size_t n = m_slots.empty() ? 64 : m_slots.size() * 2;
    m_slots.assign(n, -1);
    const size_t mask = n - 1;
    for (size_t idx = 0; idx < m_entries.size(); ++idx) {
        size_t i = m_entries[idx].hash & mask;
        while (m_slots[i] >= 0)
            i = (i + 1) & mask;
        m_slots[i] = qint32(idx);
    }
}

int FrequencyTable::add(const Key& key, qint32 count)
{
    // Keep the load factor at or below one half.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        grow();
    const int slot = probe(key.text, key.hash);
    qint32& idx = m_slots[size_t(slot)];
    if (idx >= 0) {
        m_entries[size_t(idx)].count += count;
        return idx;
    }
    idx = qint32(m_entries.size());
    m_entries.push_back(Entry{store(key.text, key.latin1), quint32(key.text.size()), key.hash, count, key.latin1});
    return idx;
}

bool FrequencyTable::sameText(const Entry& a, const Entry& b)
{
    if (a.hash != b.hash || a.length != b.length)
        return false;
    if (a.latin1 == b.latin1)
        return std::memcmp(a.data, b.data, a.latin1 ? a.length : size_t(a.length) * 2) == 0;
    // A string is stored in one byte per character whenever it can be, so the forms differ
    // only when the texts differ.
    return false;
}

void FrequencyTable::mergeFrom(FrequencyTable& other)
{
    for (const Entry& e : other.m_entries) {
        if (e.length == 0)
            continue;
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            grow();
        // Probe with the stored form: compare entry against entry.
        const size_t mask = m_slots.size() - 1;
        size_t i = e.hash & mask;
        for (;;) {
            const qint32 idx = m_slots[i];
            if (idx < 0) {
                m_slots[i] = qint32(m_entries.size());
                m_entries.push_back(e);  // the text stays in other's blocks, adopted below
                break;
            }
            Entry& mine = m_entries[size_t(idx)];
            if (sameText(mine, e)) {
                mine.count += e.count;
                break;
            }
            i = (i + 1) & mask;
        }
    }
    for (auto& b : other.m_blocks)
        m_blocks.push_back(std::move(b));
    // New strings of this table go to a fresh block: the adopted ones are never written again.
    m_blockFree = 0;
    m_blockPos = nullptr;
    other.m_blocks.clear();
    other.clear();
}

QString FrequencyTable::value(int i) const
{
    const Entry& e = m_entries[size_t(i)];
    if (e.latin1)
        return QString::fromLatin1(static_cast<const char*>(e.data), qsizetype(e.length));
    return QString(reinterpret_cast<const QChar*>(e.data), qsizetype(e.length));
}

void FrequencyTable::clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_blocks.clear();
    m_blockFree = 0;
    m_blockPos = nullptr;
    m_nextBlock = kFirstBlockSize;
}

} // namespace tw
