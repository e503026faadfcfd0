// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An optional (soft) hyphen is invisible in running text: left in, it would cut its word in two.

#include "counting/TextParts.h"

#include <QString>

namespace tw {

// Drops U+00AD from text[from..] in place.
inline void DropSoftHyphens(QString& text, qsizetype from = 0)
{
    const qsizetype first = text.indexOf(QChar(0x00AD), from);
    if (first < 0)
        return;
    TextPartMarks::dropping(text, first, QChar(0x00AD));
    QChar* d = text.data();
    qsizetype out = first;
    for (qsizetype i = first + 1, n = text.size(); i < n; ++i) {
        if (d[i] != QChar(0x00AD))
            d[out++] = d[i];
    }
    text.truncate(out);
}

} // namespace tw
