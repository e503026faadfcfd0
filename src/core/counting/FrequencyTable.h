// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tw {

class FrequencyTable {
public:
    FrequencyTable() = default;
    FrequencyTable(FrequencyTable&& other) noexcept;
    FrequencyTable& operator=(FrequencyTable&& other) noexcept;
    ~FrequencyTable();

    // A string as the table stores and hashes it: one byte per character when every code unit
    // is below U+0100 (latin1), else its UTF-16 code units. data is followed by at least 16 zero
    // bytes, so short keys compare and hash a word at a time.
    struct Key {
        const void* data = nullptr;
        quint32 length = 0;  // characters (code units)
        quint32 hash = 0;
        bool latin1 = true;
        quint32 bytes() const { return latin1 ? length : length * 2; }
        QString toString() const;
    };
    // The key of s, lower-cased as QString::toLower() would when fold is set, built in buf.
    static Key makeKey(QStringView s, bool fold, std::vector<unsigned char>& buf);

    // Index of the entry equal to s (code unit by code unit), or -1.
    int find(QStringView s) const;
    // Adds count to the entry equal to s, appending it when it is new. Returns its index.
    int add(QStringView s, qint32 count = 1);
    int add(const Key& key, qint32 count)
    {
        if (m_slots) {
            for (quint32 i = key.hash & m_slotMask;; i = (i + 1) & m_slotMask) {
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
        }
        return insert(key, count);
    }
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
        Queue(FrequencyTable& table, bool caseSensitive);
        // Entries the table will hold once the waiting keys are in, at most.
        qsizetype sizeBound() const { return m_table.size() + m_count; }
        // Lower-cases (unless case-sensitive) the text from as QString::toLower() would and
        // adds it with a count of 1, now or after a few more pushes. Code units up to readable
        // may be read (and ignored) beyond the n of the text. from may be what text() returned
        // just before, for at least n units.
        void push(const char16_t* from, qsizetype n, const char16_t* readable);
        // Room for n code units and 8 more that may be read.
        char16_t* text(qsizetype n);
        void flush();

    private:
        static constexpr int kDepth = 8;
        // Builds the key of from in buf, straight into out.
        void makeKey(const char16_t* from, qsizetype n, const char16_t* readable, std::vector<unsigned char>& buf, Key& out) const;
        // Most keys are Latin-1 text: folded eight characters at a time into out (room for n + 24
        // bytes), each eight bytes written and hashed whole from a register. False when a unit
        // is not below U+0100.
        bool latin1Key(const char16_t* from, qsizetype n, const char16_t* readable, unsigned char* out, Key& key) const;
        void addOldest();

        FrequencyTable& m_table;
        bool m_caseSensitive;
        const unsigned char* m_fold8;
        Key m_keys[kDepth] = {};
        int m_hints[kDepth] = {};  // the entry a key's slots pointed to while it waited
        std::vector<unsigned char> m_keyBuffers[kDepth];
        std::vector<char16_t> m_text;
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
    // The hash of a key's bytes, read a word at a time up to the zeros that follow them.
    static quint64 hashSeed(quint32 length, bool latin1) { return quint64(length) * 2 + (latin1 ? 1 : 0); }
    static quint64 hashMix(quint64 h, quint64 w) { return (h ^ w) * 0x9E3779B97F4A7C15ULL + (h >> 29); }
    static quint32 hashFinish(quint64 h)
    {
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 32;
        return quint32(h);
    }
    static quint32 hashBytes(const unsigned char* p, quint32 length, bool latin1)
    {
        const quint32 bytes = latin1 ? length : length * 2;
        quint64 h = hashSeed(length, latin1);
        for (quint32 i = 0; i < bytes; i += 8) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            h = hashMix(h, w);
        }
        return hashFinish(h);
    }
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
    // Appends key as a new entry (its slot is free).
    int insert(const Key& key, qint32 count);
    const Entry& entry(int i) const
    {
        const quint32 v = quint32(i) + (1u << kFirstChunkBits);
        const int top = 31 - __builtin_clz(v);
        return m_chunks[size_t(top - kFirstChunkBits)][v - (1u << top)];
    }
    Entry& entry(int i) { return const_cast<Entry&>(static_cast<const FrequencyTable*>(this)->entry(i)); }
    Entry& append();

    // Text of up to kInline bytes is zero-padded in the entry as in the key: two words.
    static bool equals(const Entry& e, const Key& key)
    {
        if (e.length != key.length || e.latin1 != key.latin1)
            return false;
        const quint32 bytes = key.bytes();
        if (bytes <= kInline) {
            quint64 a[2], b[2];
            std::memcpy(a, e.bytes, 16);
            std::memcpy(b, key.data, 16);
            return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
        }
        return std::memcmp(e.data, key.data, bytes) == 0;
    }
    static bool sameText(const Entry& a, const Entry& b);
    void grow();
    void store(Entry& e, const Key& key);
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
