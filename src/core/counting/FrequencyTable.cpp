#include "FrequencyTable.h"

#include <QHash>

namespace tw {

namespace {
inline size_t hashOf(QStringView s) { return qHash(s, size_t(0x9e3779b9)); }
}

size_t FrequencyTable::slotOf(QStringView s, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    for (;;) {
        const qint32 idx = m_slots[i];
        if (idx < 0 || QStringView(m_records.at(idx).Value) == s)
            return i;
        i = (i + 1) & mask;
    }
}

int FrequencyTable::find(QStringView s) const
{
    if (m_slots.empty())
        return -1;
    return m_slots[slotOf(s, hashOf(s))];
}

int FrequencyTable::add(QStringView s, qint32 count)
{
    const size_t h = hashOf(s);
    if (!m_slots.empty()) {
        const qint32 idx = m_slots[slotOf(s, h)];
        if (idx >= 0) {
            m_records[idx].Count += count;
            return idx;
        }
    }
    return append(s.toString(), count, h);
}

int FrequencyTable::add(QString&& s, qint32 count)
{
    const size_t h = hashOf(s);
    if (!m_slots.empty()) {
        const qint32 idx = m_slots[slotOf(s, h)];
        if (idx >= 0) {
            m_records[idx].Count += count;
            return idx;
        }
    }
    return append(std::move(s), count, h);
}

int FrequencyTable::append(QString&& s, qint32 count, size_t hash)
{
    // Keep the load factor at or below one half.
    if ((size_t(m_records.size()) + 1) * 2 > m_slots.size())
        rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
    const int idx = int(m_records.size());
    const size_t slot = slotOf(s, hash);
    m_records.push_back(TStatRecord{std::move(s), count});
    m_slots[slot] = idx;
    return idx;
}

void FrequencyTable::rehash(size_t slotCount)
{
    m_slots.assign(slotCount, -1);
    const size_t mask = slotCount - 1;
    for (int idx = 0; idx < m_records.size(); ++idx) {
        size_t i = hashOf(m_records.at(idx).Value) & mask;
        while (m_slots[i] >= 0)
            i = (i + 1) & mask;
        m_slots[i] = idx;
    }
}

void FrequencyTable::clear()
{
    m_records.clear();
    m_slots.clear();
}

} // namespace tw
