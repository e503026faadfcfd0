// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analysis compares: a segment is a sentence as the counter closes it, its runs of
// spaces (tabs, no-break spaces, line breaks) made one space and trimmed; a memory unit's text
// the same, not split, with the sentence delimiters at its ends taken off as the counter trims
// a sentence. Tokens are the counter's words and numbers and each other non-space character.

#include "counting/TextCounter.h"

#include <QString>
#include <QStringView>
#include <bitset>
#include <memory>
#include <vector>

namespace tw {

class Segmenter {
public:
    explicit Segmenter(const CountOptions& options);

    QString normalize(QStringView sentence) const;
    QString normalizeUnit(QStringView unitText) const;
    // Appends the tokens of a normalized text to tokens; returns how many of them are words
    // or numbers (the segment's weight).
    int tokenize(QStringView text, std::vector<QStringView>& tokens) const;

private:
    std::unique_ptr<std::bitset<65536>> m_connectors;
    std::unique_ptr<std::bitset<65536>> m_delimiters;
};

}  // namespace tw
