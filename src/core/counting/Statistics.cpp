#include "Statistics.h"

namespace tw {

void TStatistics::Clear()
{
    m_words.clear();
    m_sentences.clear();
}

} // namespace tw
