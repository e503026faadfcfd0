#include "Statistics.h"

namespace tw {

void TStatistics::merge(FrequencyTable& into, const FrequencyTable& tally)
{
    // A tally is free of duplicates, so adding entry by entry in tally order gives the
    // same counts and the same appended order as matching first and appending after.
    for (const TStatRecord& r : tally.records()) {
        if (!r.Value.isEmpty())
            into.add(QStringView(r.Value), r.Count);
    }
}

void TStatistics::Clear()
{
    m_words.clear();
    m_sentences.clear();
}

} // namespace tw
