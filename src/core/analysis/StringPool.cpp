// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StringPool.h"

#include <cstring>

namespace tw {

// m_offsets starts with one 0, so size() is 0 and at(id) reads from m_offsets[id] to m_offsets[id
// + 1]. The slot count must be a power of two for the masking in lookup and grow.
StringPool::StringPool() : m_offsets{0}, m_slots(1024, 0)
{ }

uint32_t StringPool::hashOf(QStringView text)
{
    // FNV-1a over the code units, mixed at the end so that the low bits spread.
    uint32_t h = 2166136261u;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    // The final mixing makes the low bits, which the mask keeps, depend on all the others.
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    return h;
}

int StringPool::lookup(QStringView text, uint32_t hash, size_t* slot) const
{
    const size_t mask = m_slots.size() - 1;
    // The table is never more than half full, so the probe always reaches an empty slot and the
    // loop ends.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const int v = m_slots[i];
        if (v == 0) {
            *slot = i;
            return -1;
        }
        const int id = v - 1;
        // The stored hashes are compared first, so most non-matching slots are passed without a
        // memcmp.
        if (m_hashes[size_t(id)] == hash) {
            const QStringView s = at(id);
            if (s.size() == text.size()
                && std::memcmp(s.utf16(), text.utf16(), size_t(text.size()) * sizeof(char16_t)) == 0)
                return id;
        }
    }
}

int StringPool::find(QStringView text) const
{
    size_t slot = 0;
    return lookup(text, hashOf(text), &slot);
}

void StringPool::grow()
{
    // The table doubles and each id is placed again from its stored hash, without reading the
    // texts.
    std::vector<int> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (int id = 0; id < size(); ++id) {
        size_t i = m_hashes[size_t(id)] & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = id + 1;
    }
    m_slots.swap(table);
}

int StringPool::intern(QStringView text)
{
    const uint32_t hash = hashOf(text);
    size_t slot = 0;
    const int found = lookup(text, hash, &slot);
    if (found >= 0)
        return found;
    const int id = size();
    // Appending can move the arena, so views returned earlier by at() must not be kept across
    // intern.
    m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
    m_offsets.push_back(qsizetype(m_chars.size()));
    m_hashes.push_back(hash);
    // The slot from lookup belongs to the current table, so it is filled before grow replaces that
    // table.
    m_slots[slot] = id + 1;
    // Keeps the table at most half full: the 513th text in 1024 slots doubles the table to 2048.
    if (size_t(size()) * 2 > m_slots.size())
        grow();
    return id;
}

size_t StringPool::bytes() const
{
    // Counts capacities, not sizes, so reserved but unused room is included.
    return m_chars.capacity() * sizeof(char16_t) + m_offsets.capacity() * sizeof(qsizetype)
        + m_hashes.capacity() * sizeof(uint32_t) + m_slots.capacity() * sizeof(int);
}

}  // namespace tw
