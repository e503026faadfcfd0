// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyLists.h"

#include <algorithm>

namespace tw {

namespace {
int sign(qint64 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// A sentence may span lines; in the export each break is one space, so each item stays one line.
QString asOneLine(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                text.remove(i + 1, 1);
            Q_FALLTHROUGH();
        case '\n':
        case '\v':
        case '\f':
        case 0x2028:
        case 0x2029:
            text[i] = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return text;
}
int textOrder(const TStatRecord& a, const TStatRecord& b)
{
    return sign(QString::compare(a.Value, b.Value, Qt::CaseSensitive));
}
} // namespace

int ListWordsCompare(const TStatRecord& a, const TStatRecord& b, int sortTag)
{
    const bool descending = sortTag & SortDescendingBit;
    if (!(sortTag & SortByTextBit)) {
        if (descending)
            return a.Count > b.Count ? -1 : a.Count < b.Count ? 1 : -1;
        if (a.Count != b.Count)
            return a.Count < b.Count ? -1 : 1;
        return textOrder(a, b);
    }
    const int t = textOrder(a, b);
    if (descending)
        return t > 0 ? -1 : t < 0 ? 1 : -1;
    if (t != 0)
        return t;
    return sign(qint64(a.Count) - b.Count);
}

int ListWordsColumnClick(int sortTag, int column)
{
    const int clicked = column == 0 ? 0 : SortByTextBit;
    if ((sortTag & SortByTextBit) == clicked)
        return sortTag ^ SortDescendingBit;
    const bool toText = clicked == SortByTextBit;
    sortTag ^= SortByTextBit;
    if (toText)
        sortTag |= SortDescendingBit;  // switching to the text column sorts descending
    return sortTag;
}

QVector<TStatRecord> SortFrequencyItems(QVector<TStatRecord> records, int sortTag)
{
    // The comparison says "item1 first" both ways for some equal pairs; such pairs are
    // treated as equivalent, which is a strict order, and the stable sort keeps their order.
    std::stable_sort(records.begin(), records.end(), [sortTag](const TStatRecord& a, const TStatRecord& b) {
        return ListWordsCompare(a, b, sortTag) < 0 && ListWordsCompare(b, a, sortTag) > 0;
    });
    return records;
}

QString FrequencyExportText(const QVector<TStatRecord>& shown)
{
    QString out;
    for (const TStatRecord& r : shown)
        out += QString::number(r.Count) + QLatin1Char('\t') + asOneLine(r.Value) + QLatin1String("\r\n");
    return out;
}

QVector<TStatRecord> FrequencyRecords(const FrequencyTable& table)
{
    QVector<TStatRecord> records;
    records.reserve(table.size());
    for (int i = 0; i < table.size(); ++i)
        records.push_back(table.at(i));
    return records;
}

void FrequencyView::setSortTag(int tag)
{
    m_tag = tag & (SortDescendingBit | SortByTextBit);
    m_items = SortFrequencyItems(std::move(m_items), m_tag);
}

void FrequencyView::fill(const QVector<TStatRecord>& records)
{
    m_items = SortFrequencyItems(records, m_tag);
}

void FrequencyView::columnClick(int column)
{
    setSortTag(ListWordsColumnClick(m_tag, column));
}

} // namespace tw
