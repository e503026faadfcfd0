// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

namespace tw {

void TStatistics::Clear()
{
    m_words.clear();
    m_sentences.clear();
}

} // namespace tw
