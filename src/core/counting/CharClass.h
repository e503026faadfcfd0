// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Classification of UTF-16 code units by their Unicode general category, one table lookup each.

#include <QChar>
#include <cstdint>

namespace tw::charclass {

enum : uint8_t {
    Letter = 1,      // Lu Ll Lt Lm Lo
    Digit = 2,       // Nd
    Printable = 4,   // anything but Zl Zp Cc Cf Cs Co Cn
    SpaceSep = 8,    // Zs
    ParaSep = 16,    // Zp
    HanHangul = 32,  // U+4E00..U+9FFF, U+F900..U+FAFF, U+AC00..U+D7FF
    Mark = 64,       // Mn Mc Me: continues the word or number it follows
    Lead = 128,      // U+D800..U+DBFF: with a low surrogate after it, one character of the planes above
};

const uint8_t* table();  // 65536 entries

// The lower case of each code unit of the basic plane as QString::toLower() gives it, or 0
// where that is not one code unit of its own (surrogates, U+0130); U+0000 maps to itself.
const char16_t* lowerTable();  // 65536 entries

inline uint8_t of(char16_t c) { return table()[c]; }
inline bool isTrail(char16_t c)
{
    return (c & 0xFC00) == 0xDC00;
}
// The class of a character of the planes above the basic one (Han: the ideographs of
// planes 2 and 3); never Lead.
uint8_t ofPoint(char32_t c);
// Whether c is an emoji of its own (not a modifier or a joiner).
bool isEmoji(char32_t c);
// The end of the emoji sequence whose first character, the emoji first, ends before s[i]:
// skin tones, variation selectors and the characters joined by U+200D belong to it, as the
// second regional indicator belongs to the first (a flag). Reads no further than s[n - 1].
qsizetype emojiSequenceEnd(const char16_t* s, qsizetype i, qsizetype n, char32_t first);
inline bool isWordChar(uint8_t f) { return f & (Letter | Digit); }
inline bool isSpaceLike(uint8_t f) { return !(f & Printable) || (f & SpaceSep); }
inline bool isCountable(uint8_t f) { return (f & Printable) && !(f & SpaceSep); }

} // namespace tw::charclass
