#pragma once
// An insertion-ordered list of distinct strings with their counts and an O(1) hash index.
// Order and counts are exactly those of a linear search in insertion order.
//
// Strings live in an arena of large blocks, one byte per character when every character is
// below U+0100 (the usual case), so that millions of distinct sentences cost little more than
// their text; merging a tally into another table adopts the tally's blocks instead of copying.

#include "Records.h"

#include <QStringView>
#include <memory>
#include <vector>

namespace tw {

class FrequencyTable {
public:
    FrequencyTable() = default;
    FrequencyTable(FrequencyTable&&) noexcept = default;
    FrequencyTable& operator=(FrequencyTable&&) noexcept = default;

    // A string with what the table needs to know of it, computed in one pass by whoever
    // already walks the characters.
    struct Key {
        QStringView text;
        quint32 hash;
        bool latin1;  // every code unit below U+0100
    };
    static Key makeKey(QStringView s);
    // Lower-cases ASCII text into out (room for s.size() units) and returns its key; false
    // when s holds a code unit above U+007F (the caller then lower-cases it in full).
    static bool foldAsciiKey(QStringView s, char16_t* out, Key* key);

    // Index of the entry equal to s (code unit by code unit), or -1.
    int find(QStringView s) const;
    // Adds count to the entry equal to s, appending it when it is new. Returns its index.
    int add(QStringView s, qint32 count = 1) { return add(makeKey(s), count); }
    int add(const Key& key, qint32 count);
    // Merges other (whose entries are distinct) into this table and empties other: entries
    // already here gain counts, the others are appended in other's order; empty strings are
    // never appended.
    void mergeFrom(FrequencyTable& other);

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QString value(int i) const;
    qint32 count(int i) const { return m_entries[size_t(i)].count; }
    TStatRecord at(int i) const { return TStatRecord{value(i), count(i)}; }
    TStatRecord operator[](int i) const { return at(i); }
    void clear();

    class const_iterator {
    public:
        const_iterator(const FrequencyTable* t, int i) : m_t(t), m_i(i) {}
        TStatRecord operator*() const { return m_t->at(m_i); }
        const_iterator& operator++() { ++m_i; return *this; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

    private:
        const FrequencyTable* m_t;
        int m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Entry {
        const void* data;  // latin1: const char*, else const char16_t*
        quint32 length;
        quint32 hash;
        qint32 count;
        bool latin1;
    };
    bool equals(const Entry& e, QStringView s) const;
    static bool sameText(const Entry& a, const Entry& b);
    int probe(QStringView s, quint32 hash) const;  // slot index
    void grow();
    const void* store(QStringView s, bool latin1);

    std::vector<Entry> m_entries;
    std::vector<qint32> m_slots;  // -1 = empty, else index into m_entries
    std::vector<std::unique_ptr<char[]>> m_blocks;
    static constexpr size_t kFirstBlockSize = 4096;
    size_t m_blockFree = 0;
    char* m_blockPos = nullptr;
    size_t m_nextBlock = kFirstBlockSize;  // size of the next block of this table's own
};

} // namespace tw
