// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How office readers put a document's text together: every piece is preceded by the
// separator U+0000 U+0020, and the two characters are counted in usefullChars.

#include "counting/TextParts.h"
#include "extraction/SoftHyphens.h"

#include <QString>

namespace tw {

inline void AppendSeparator(QString& res, int& usefullChars)
{
    TextPartMarks::note(res, usefullChars);  // the piece's part begins with its separator
    res += QChar(0x0000);
    res += QChar(0x0020);
    usefullChars += 2;
}

// Separator, then the piece (an empty piece still adds its separator).
inline void AppendPiece(QString& res, int& usefullChars, const QString& piece)
{
    AppendSeparator(res, usefullChars);
    res += piece;
}

} // namespace tw
