#pragma once
// An insertion-ordered list of distinct strings with their counts and an O(1) hash index.
// Order and counts are exactly those of a linear search in insertion order.

#include "Records.h"

#include <QStringView>
#include <vector>

namespace tw {

class FrequencyTable {
public:
    // Index of the entry equal to s (code unit by code unit), or -1.
    int find(QStringView s) const;
    // Adds count to the entry equal to s, appending it when it is new. Returns its index.
    int add(QStringView s, qint32 count = 1);
    int add(QString&& s, qint32 count);

    int size() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    const QVector<TStatRecord>& records() const { return m_records; }
    const TStatRecord& at(int i) const { return m_records.at(i); }
    void clear();

private:
    int append(QString&& s, qint32 count, size_t hash);
    void rehash(size_t slotCount);
    size_t slotOf(QStringView s, size_t hash) const;

    QVector<TStatRecord> m_records;
    std::vector<qint32> m_slots;  // -1 = empty, else index into m_records
};

} // namespace tw
