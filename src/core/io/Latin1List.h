// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A string list from Latin-1 literals (names of options, controls, extensions).

#include <QStringList>
#include <initializer_list>

namespace tw {

inline QStringList latin1List(std::initializer_list<const char*> items)
{
    QStringList out;
    out.reserve(qsizetype(items.size()));
    for (const char* item : items)
        out << QLatin1String(item);
    return out;
}

}  // namespace tw
