// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order the list's exchange sort gives, computed on keys instead of rows: for i from the
// first to the next-to-last position, for j after it, exchange i and j when they are out of
// order (ascending: key j <= key i; descending: key i < key j). Equal keys end up in exactly the
// order that procedure leaves, which is part of what the user sees, so the procedure is kept;
// running it on an index array and plain numbers makes 10,000 rows take milliseconds.

#include <QString>
#include <QVector>

namespace tw {

// orderedRows[k] = the row that goes to position k.
QVector<int> ExchangeSortOrder(QVector<double> keys, bool ascending);

// Texts as numbers with the same order (ordinal code unit comparison): equal texts get equal
// ranks.
QVector<double> TextRanks(const QVector<QString>& texts);

} // namespace tw
