// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentProperties.h"

namespace tw {

QString metadataApplicationName()
{
    // The escape is the trademark sign, so the name ends in ™.
    return QStringLiteral("Tallywise\u2122");
}

QString propertyValueProblem(const QString& label, const QString& value)
{
    // The length counts UTF-16 units, so a character outside the basic plane counts as 2. A value
    // of 256 units fails here before any character is looked at.
    if (value.size() > kMaxPropertyLength)
        return QStringLiteral("the %1 is longer than %2 characters").arg(label).arg(kMaxPropertyLength);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        // Control characters below U+0020 are refused, except tab, line feed and carriage return.
        // The non-characters U+FFFE and U+FFFF are refused too.
        bool bad = (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
        // A high surrogate is accepted only with a low one right after it, and the pair is then
        // stepped over as one. A low surrogate on its own is refused.
        if (QChar::isHighSurrogate(c))
            bad = i + 1 == value.size() || !QChar::isLowSurrogate(value.at(++i).unicode());
        else if (QChar::isLowSurrogate(c))
            bad = true;
        // The code shown is the unit that was found bad, padded to four hex digits: a bell
        // character gives U+0007.
        if (bad)
            return QStringLiteral("the %1 holds a character that documents cannot store (U+%2)")
                .arg(label)
                .arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return QString();
}

QString summaryProblem(const DocumentProperties& p)
{
    QString why;
    // Every label is visited, but only the first problem is kept, in the order title, subject,
    // author, keywords, comments.
    for (const auto& [label, value] : {std::pair{"title", &p.Title},
                                       {"subject", &p.Subject},
                                       {"author", &p.Author},
                                       {"keywords", &p.Keywords},
                                       {"comments", &p.Comments}})
        if (why.isEmpty())
            why = propertyValueProblem(QLatin1String(label), *value);
    return why;
}

QString documentSummaryProblem(const DocumentProperties& p)
{
    QString why;
    for (const auto& [label, value] :
         {std::pair{"category", &p.Category}, {"manager", &p.Manager}, {"company", &p.Company}})
        if (why.isEmpty())
            why = propertyValueProblem(QLatin1String(label), *value);
    return why;
}

}  // namespace tw
