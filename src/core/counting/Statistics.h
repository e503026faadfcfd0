// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GlobalStatistics: distinct words and sentences merged across counted texts.

#include "FrequencyTable.h"

namespace tw {

class TStatistics {
public:
    bool Old = false;

    const FrequencyTable& StatWords() const { return m_words; }
    const FrequencyTable& StatSentences() const { return m_sentences; }

    // Merge a text's tally (which is emptied): existing entries gain counts, new ones are
    // appended in tally order, empty values are never appended.
    void AddWords(FrequencyTable& tally) { m_words.mergeFrom(tally); }
    void AddSentences(FrequencyTable& tally) { m_sentences.mergeFrom(tally); }
    void Clear();

private:
    FrequencyTable m_words;
    FrequencyTable m_sentences;
};

} // namespace tw
