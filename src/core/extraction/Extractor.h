// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one interface of every document format's reader. The format table (Formats.h) says which
// reader takes which extensions.

#include <QString>

namespace tw {

struct BatchContext;

class IExtractor {
public:
    virtual ~IExtractor() = default;
    // Appends the file's countable text to res and the separators it inserted to usefullChars.
    // Failures go to ctx: reportError with the format's message, or failSilently.
    virtual void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) = 0;
};

// The failure reason of a reader that ran out of memory.
inline QString notEnoughMemoryReason()
{
    return QStringLiteral("Not enough memory");
}

}  // namespace tw
