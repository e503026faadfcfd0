// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word and sentence frequency views as models: items in the order shown, the sort state
// (bit 0: descending, bit 1: by text), header clicks, and the exported text.

#include "counting/FrequencyTable.h"
#include "counting/Records.h"

#include <QVector>

namespace tw {

enum FrequencySortBits : int { SortDescendingBit = 1, SortByTextBit = 2 };

// Negative: item1 goes before item2. Equal counts sorted by count descending, and equal texts
// sorted by text descending, keep item1 first (the sort leaves them in their order).
int ListWordsCompare(const TStatRecord& item1, const TStatRecord& item2, int sortTag);

// The new sort state after a click on column (0 = "Repetitions", 1 = the text column).
int ListWordsColumnClick(int sortTag, int column);

// Sorted copy of records by the view's comparison; equal items keep their array order.
QVector<TStatRecord> SortFrequencyItems(QVector<TStatRecord> records, int sortTag);

// The export of a view: count, tab, text, CR LF for each item in the order shown.
QString FrequencyExportText(const QVector<TStatRecord>& shown);

// The items of merged statistics (StatWords, StatSentences) in array order.
QVector<TStatRecord> FrequencyRecords(const FrequencyTable& table);

// One view: filled from the merged statistics, sorted by its own state.
class FrequencyView {
public:
    explicit FrequencyView(int sortTag = 1) : m_tag(sortTag) {}

    int sortTag() const { return m_tag; }
    void setSortTag(int tag);
    const QVector<TStatRecord>& items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    void fill(const QVector<TStatRecord>& records);  // array order, then sorted
    void clear() { m_items.clear(); }
    void columnClick(int column);                    // new state, re-sorted
    QString exportText() const { return FrequencyExportText(m_items); }

private:
    int m_tag;
    QVector<TStatRecord> m_items;
};

} // namespace tw
