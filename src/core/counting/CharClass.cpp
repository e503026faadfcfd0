// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CharClass.h"

#include "CharClassRules.h"

namespace tw::charclass {

// Written at build time from CharClassRules.h (tables/GenerateCharClass.cpp).
extern const uint8_t kClassTable[65536];
extern const char16_t kLowerTable[65536];

const uint8_t* table()
{
    return kClassTable;
}

const char16_t* lowerTable()
{
    return kLowerTable;
}

uint8_t ofPoint(char32_t c)
{
    // Basic-plane values are read from the built table; higher code points are classified by
    // ClassOfPoint on each call.
    return c < 0x10000 ? kClassTable[c] : ClassOfPoint(c);
}

// Only U+1F000..U+1FAFF can qualify, and inside it only the categories So and Sk; letters, marks
// and unassigned points there answer false.
bool isEmoji(char32_t c)
{
    if (c < 0x1F000 || c > 0x1FAFF)
        return false;
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Symbol_Other || cat == QChar::Symbol_Modifier;
}

namespace {

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The character of the planes above at s[i], or 0.
char32_t pairAt(const char16_t* s, qsizetype i, qsizetype n)
{
    // Zero stands for "no pair here": a basic-plane unit, an unpaired surrogate, or a pair that
    // would run past n.
    if (i + 1 < n && QChar::isHighSurrogate(s[i]) && isTrail(s[i + 1]))
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    return 0;
}

}  // namespace

qsizetype emojiSequenceEnd(const char16_t* s, qsizetype i, qsizetype n, char32_t first)
{
    // A flag takes exactly one more regional indicator, so a third one is left to start the next
    // sequence.
    if (isRegionalIndicator(first)) {
        const char32_t c = pairAt(s, i, n);
        return isRegionalIndicator(c) ? i + 2 : i;
    }
    while (i < n) {
        if (s[i] == 0xFE0F) {  // emoji presentation
            ++i;
            continue;
        }
        const char32_t c = pairAt(s, i, n);
        if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) {  // skin tone, tag
            i += 2;
            continue;
        }
        // The joiner is absorbed only together with what follows it: an emoji pair (three units in
        // all) or a basic-plane So unit (two); otherwise the sequence ends before the joiner.
        if (s[i] == 0x200D && i + 1 < n) {  // zero width joiner
            const char32_t joined = pairAt(s, i + 1, n);
            if (joined ? isEmoji(joined) : QChar::category(char32_t(s[i + 1])) == QChar::Symbol_Other) {
                i += joined ? 3 : 2;
                continue;
            }
        }
        break;
    }
    return i;
}

}  // namespace tw::charclass
