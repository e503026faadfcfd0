#pragma once
// GlobalStatistics: distinct words and sentences merged across counted texts.

#include "FrequencyTable.h"

namespace tw {

class TStatistics {
public:
    bool Old = false;

    const QVector<TStatRecord>& StatWords() const { return m_words.records(); }
    const QVector<TStatRecord>& StatSentences() const { return m_sentences.records(); }

    // Merge a text's tally: existing entries gain counts, new ones are appended in tally order.
    void AddWords(const FrequencyTable& tally) { merge(m_words, tally); }
    void AddSentences(const FrequencyTable& tally) { merge(m_sentences, tally); }
    void Clear();

private:
    static void merge(FrequencyTable& into, const FrequencyTable& tally);
    FrequencyTable m_words;
    FrequencyTable m_sentences;
};

} // namespace tw
