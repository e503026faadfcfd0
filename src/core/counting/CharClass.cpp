// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CharClass.h"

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

}  // namespace tw::charclass
