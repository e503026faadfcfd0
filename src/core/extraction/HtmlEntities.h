// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The named character references the HTML reader decodes: the character entities of HTML 4.01
// except alefsym, dArr, frasl, hArr, image, lArr, lang, rArr, rang, real, uArr and weierp,
// plus apos. 241 names, matched exactly (case included).

#include <QStringView>

namespace tw {

struct HtmlEntity {
    const char* name;
    char16_t character;
};

constexpr int kHtmlEntityCount = 241;

// The whole table, in code point order.
const HtmlEntity* htmlEntityTable();

// The character a reference name (without "&" and ";") stands for; 0 when it is not a table name.
char16_t LookupHtmlEntity(QStringView name);

} // namespace tw
