// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts interned as small numbers: each distinct text gets the next id, kept in one arena, so
// that the analysis compares tokens and segments as integers.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace tw {

class StringPool {
public:
    StringPool();

    // The id of text, added when it is new.
    int intern(QStringView text);
    // The id of text, or -1.
    int find(QStringView text) const;
    int size() const { return int(m_offsets.size()) - 1; }
    QStringView at(int id) const
    {
        return QStringView(m_chars.data() + m_offsets[size_t(id)], m_offsets[size_t(id) + 1] - m_offsets[size_t(id)]);
    }
    // Bytes held, for the benchmark's figures.
    size_t bytes() const;

private:
    static uint32_t hashOf(QStringView text);
    void grow();
    int lookup(QStringView text, uint32_t hash, size_t* slot) const;

    std::vector<char16_t> m_chars;
    std::vector<qsizetype> m_offsets;  // id -> start in m_chars; one more at the end
    std::vector<uint32_t> m_hashes;    // id -> hash
    std::vector<int> m_slots;          // open addressing: id + 1, 0 = empty
};

}  // namespace tw
