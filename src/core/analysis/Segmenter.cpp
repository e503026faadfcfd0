// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Segmenter.h"

#include "counting/CharClass.h"

namespace tw {

using namespace charclass;

// Each set has one bit per UTF-16 code unit, 8 KiB in all. The sets are held through pointers so
// the Segmenter itself stays small.
Segmenter::Segmenter(const CountOptions& options)
    : m_connectors(std::make_unique<std::bitset<65536>>()), m_delimiters(std::make_unique<std::bitset<65536>>())
{
    for (QChar c : options.wordConnectors)
        m_connectors->set(c.unicode());
    for (QChar c : options.sentenceDelimiters)
        m_delimiters->set(c.unicode());
}

QString Segmenter::normalize(QStringView sentence) const
{
    QString out;
    out.reserve(sentence.size());
    bool space = false;
    for (QChar c : sentence) {
        if (isSpaceLike(of(c.unicode()))) {
            // space is set only once something has been written, so leading spaces are dropped. A
            // pending space is written only before the next character, so trailing spaces are
            // dropped too: "  a \t b  " gives "a b".
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += QLatin1Char(' ');
        space = false;
        out += c;
    }
    return out;
}

QString Segmenter::normalizeUnit(QStringView unitText) const
{
    // The counter trims a sentence of spaces and delimiters at both ends.
    qsizetype a = 0, b = unitText.size();
    // Only the ends are trimmed, and delimiters inside the text stay. If '.' is a delimiter, "
    // Hello world. " becomes "Hello world".
    auto trimmed = [&](QChar c) { return isSpaceLike(of(c.unicode())) || m_delimiters->test(c.unicode()); };
    while (a < b && trimmed(unitText[a]))
        ++a;
    while (b > a && trimmed(unitText[b - 1]))
        --b;
    return normalize(unitText.mid(a, b - a));
}

// The tokens are views into text, so text must outlive them.
int Segmenter::tokenize(QStringView text, std::vector<QStringView>& tokens) const
{
    int weight = 0;
    const qsizetype n = text.size();
    const char16_t* t = text.utf16();
    qsizetype i = 0;
    while (i < n) {
        const uint8_t f = of(t[i]);
        if (isSpaceLike(f)) {
            ++i;
            continue;
        }
        // A character that is neither a space nor a word character becomes a token of its own, one
        // character long, and adds no weight.
        const qsizetype start = i++;
        if (isWordChar(f)) {
            // As the counter reads a token: letters, digits and the marks on them; a connector
            // inside a word, or between digits of a number.
            bool number = f & Digit;
            while (i < n) {
                const uint8_t g = of(t[i]);
                if (g & (Letter | Digit | Mark)) {
                    if (g & Letter)
                        number = false;
                    ++i;
                } else if (m_connectors->test(t[i]) && (!number || (i + 1 < n && (of(t[i + 1]) & Digit)))) {
                    ++i;
                } else {
                    break;
                }
            }
            // Only word and number tokens add to the weight.
            ++weight;
        }
        tokens.push_back(text.mid(start, i - start));
    }
    return weight;
}

}  // namespace tw
