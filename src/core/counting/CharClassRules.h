// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a code unit is classified and lower-cased, from Qt's character data. The build writes
// the tables of CharClass.h with these rules (tables/GenerateCharClass.cpp); tests hold the
// tables against them under the Qt the program runs with.

#include "CharClass.h"

#include <QString>

namespace tw::charclass {

// The class of a code point, unit or character of the planes above.
inline uint8_t ClassOfPoint(char32_t u)
{
    const QChar::Category cat = QChar::category(u);
    uint8_t f = 0;
    switch (cat) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other: f |= Letter; break;
    case QChar::Number_DecimalDigit: f |= Digit; break;
    default: break;
    }
    switch (cat) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: break;
    default: f |= Printable;
    }
    if (cat == QChar::Separator_Space)
        f |= SpaceSep;
    if (cat == QChar::Separator_Paragraph)
        f |= ParaSep;
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
        f |= Mark;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xAC00 && u <= 0xD7FF))
        f |= HanHangul;
    // The extensions of the ideographs (B to H and the compatibility supplement).
    if (u >= 0x20000 && u <= 0x3FFFF && (f & Letter))
        f |= HanHangul;
    return f;
}

// The class of a code unit of the table: a high surrogate says so, for its character is read
// with the low surrogate after it.
inline uint8_t ClassOf(char16_t u)
{
    return ClassOfPoint(u) | (QChar::isHighSurrogate(u) ? Lead : 0);
}

inline char16_t LowerOf(char16_t c)
{
    if (QChar::isSurrogate(c))
        return 0;
    const char16_t l = char16_t(QChar::toLower(char32_t(c)));
    // The string mapping differs from the character's own where the lower case is longer
    // (full case mapping, U+0130): ask the string for every character that has a case.
    if (l != c || QChar::isUpper(c) || QChar::isTitleCase(c)) {
        const QString s = QString(QChar(c)).toLower();
        return s.size() == 1 ? s.at(0).unicode() : 0;
    }
    return l;
}

}  // namespace tw::charclass
