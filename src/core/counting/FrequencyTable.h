#pragma once
// An insertion-ordered list of distinct strings with their counts and an O(1) hash index.
// Order and counts are exactly those of a linear search in insertion order.
//
// Built for tallies of millions of entries, where every look-up is a cache miss or two: the
// slot array holds each entry's hash beside its index, so a probe reads the entries only on a
// hash match; an entry keeps its count, length and (up to 16 bytes of) text together in 32
// bytes. Longer strings live in an arena of large blocks, one byte per character when every
// character is below U+0100; merging a table into an empty one takes it whole, merging into
// another one adopts its blocks instead of copying them.

#include "Records.h"

#include <QStringView>
#include <memory>
#include <vector>

namespace tw {

class FrequencyTable {
public:
    FrequencyTable() = default;
    FrequencyTable(FrequencyTable&& other) noexcept;
    FrequencyTable& operator=(FrequencyTable&& other) noexcept;
    ~FrequencyTable();

    // A string with what the table needs to know of it, computed in one pass by whoever
    // already walks the characters.
    struct Key {
        QStringView text;
        quint32 hash;
        bool latin1;  // every code unit below U+0100
    };
    static Key makeKey(QStringView s);
    // Lower-cases s into out (room for s.size() units) as QString::toLower() would and returns
    // its key; false when s holds a code unit whose lower case is not one code unit of the
    // basic plane (a surrogate, U+0130): the caller then lower-cases it in full.
    static bool foldKey(QStringView s, char16_t* out, Key* key);

    // Index of the entry equal to s (code unit by code unit), or -1.
    int find(QStringView s) const;
    // Adds count to the entry equal to s, appending it when it is new. Returns its index.
    int add(QStringView s, qint32 count = 1) { return add(makeKey(s), count); }
    int add(const Key& key, qint32 count);
    // Merges other (whose entries are distinct) into this table and empties other: entries
    // already here gain counts, the others are appended in other's order; empty strings are
    // never appended.
    void mergeFrom(FrequencyTable& other);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QString value(int i) const;
    qint32 count(int i) const { return entry(i).count; }
    TStatRecord at(int i) const { return TStatRecord{value(i), count(i)}; }
    TStatRecord operator[](int i) const { return at(i); }
    void clear();

    // Keys on their way into a table. A look-up in a table of a million entries waits on
    // memory twice (its slots, then the entry); keys wait here a few pushes while their slots
    // and entries are fetched, and are added strictly in order, so the table ends as if each
    // had been added at once.
    class Queue {
    public:
        Queue(FrequencyTable& table, bool caseSensitive) : m_table(table), m_caseSensitive(caseSensitive) { }
        // Entries the table will hold once the waiting keys are in, at most.
        qsizetype sizeBound() const { return m_table.size() + m_count; }
        // Lower-cases (unless case-sensitive) the text from as QString::toLower() would, into
        // the queue, and queues it to be added with a count of 1. from may be what text()
        // returned just before, for at least n units.
        void push(const char16_t* from, qsizetype n);
        char16_t* text(qsizetype n);
        void flush();

    private:
        static constexpr int kDepth = 8;
        std::vector<char16_t>& buffer(qsizetype n);
        void addOldest();

        FrequencyTable& m_table;
        bool m_caseSensitive;
        Key m_keys[kDepth] = {};
        int m_hints[kDepth] = {};  // the entry a key's slots pointed to while it waited
        std::vector<char16_t> m_buffers[kDepth];
        int m_head = 0;
        int m_count = 0;
    };

    class const_iterator {
    public:
        const_iterator(const FrequencyTable* t, int i) : m_t(t), m_i(i) { }
        TStatRecord operator*() const { return m_t->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

    private:
        const FrequencyTable* m_t;
        int m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    static constexpr quint32 kInline = 16;  // bytes of text kept in the entry itself
    struct alignas(32) Entry {
        qint32 count;
        quint32 length;  // code units
        quint32 hash;
        bool latin1;
        union {
            char bytes[kInline];
            const void* data;  // beyond kInline bytes: latin1 ? const char* : const char16_t*
        };
        const void* text() const { return textBytes() <= kInline ? static_cast<const void*>(bytes) : data; }
        quint32 textBytes() const { return latin1 ? length : length * 2; }
    };
    struct Slot {
        quint32 hash;
        quint32 index;  // entry index + 1; 0 = empty
    };
    // Entries live in chunks of 64, 128, 256, ... so that none is ever moved and index i
    // maps to its chunk with one bit scan.
    static constexpr int kFirstChunkBits = 6;
    static Key makeKeyOf(QStringView s);
    // Look-up hints for a key that will be added soon: fetch its slots now, and later (after
    // a few other keys) the entry they point to, whose index prefetchEntry returns (-1: none
    // yet) for add to try first. They change nothing.
    void prefetchSlots(quint32 hash) const;
    int prefetchEntry(quint32 hash) const;
    int add(const Key& key, qint32 count, int hint)
    {
        if (hint >= 0) {
            Entry& e = entry(hint);
            if (e.hash == key.hash && equals(e, key)) {
                e.count += count;
                return hint;
            }
        }
        return add(key, count);
    }
    static bool foldKeyOf(QStringView s, char16_t* out, Key* key);
    const Entry& entry(int i) const;
    Entry& entry(int i) { return const_cast<Entry&>(static_cast<const FrequencyTable*>(this)->entry(i)); }
    Entry& append();

    static bool equals(const Entry& e, const Key& key);
    static bool sameText(const Entry& a, const Entry& b);
    void grow();
    void store(Entry& e, QStringView s);
    void adoptBlocks(FrequencyTable& other);

    std::vector<std::unique_ptr<Entry[]>> m_chunks;
    int m_size = 0;
    Slot* m_slots = nullptr;  // calloc'd: a fresh, large index costs no page until it is used
    quint32 m_slotMask = 0;   // slot count - 1; no slots while 0 and m_slots is null
    std::vector<std::unique_ptr<char[]>> m_blocks;
    static constexpr size_t kFirstBlockSize = 4096;
    size_t m_blockFree = 0;
    char* m_blockPos = nullptr;
    size_t m_nextBlock = kFirstBlockSize;  // size of the next block of this table's own
};

}  // namespace tw
