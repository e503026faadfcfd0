// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextParts.h"

namespace tw {

namespace {

// The innermost live TextPartMarks on this thread: each constructor pushes itself here and each
// destructor restores the one saved in m_outer, so nested collectors form a stack and note()
// writes only to the innermost.
thread_local TextPartMarks* t_marks = nullptr;
// The part that TextPartScope sets for pieces appended on this thread; it is Body when no scope is
// alive.
thread_local TextPart t_part = TextPart::Body;

}  // namespace

QString TextPartKey(TextPart part)
{
    // Indexed by the enum's value, so the order must follow TextPart and the table must have
    // kTextPartCount entries; TextPartCaption's table has the same rule.
    static const char* const kKeys[kTextPartCount] = {"body",   "headers", "footnotes", "comments", "shapes",
                                                      "tables", "notes",   "hidden",    "charts"};
    return QLatin1String(kKeys[int(part)]);
}

QString TextPartCaption(TextPart part)
{
    static const char* const kCaptions[kTextPartCount] = {"Body",     "Headers and footers",   "Footnotes and endnotes",
                                                          "Comments", "Text boxes and shapes", "Tables",
                                                          "Notes",    "Hidden text",           "Charts"};
    return QLatin1String(kCaptions[int(part)]);
}

TextPartMarks::TextPartMarks() : m_outer(t_marks)
{
    t_marks = this;
}

TextPartMarks::~TextPartMarks()
{
    t_marks = m_outer;
}

void TextPartMarks::note(const QString& text, int separators)
{
    TextPartMarks* m = t_marks;
    if (!m)
        return;
    // A mark is made only when the part changes; with no marks yet the text counts as Body, so
    // Body pieces at the start make none.
    const TextPart current = m->m_marks.empty() ? TextPart::Body : m->m_marks.back().part;
    if (current == t_part)
        return;
    // A mark at the same offset means nothing of its part was appended, so it is overwritten:
    // Headers noted at 10 and then Footnotes at 10 leave one mark, Footnotes at 10.
    if (!m->m_marks.empty() && m->m_marks.back().offset == text.size())
        m->m_marks.back() = {text.size(), t_part, separators};  // nothing of the part before
    else
        m->m_marks.push_back({text.size(), t_part, separators});
}

void TextPartMarks::dropping(const QString& text, qsizetype from, QChar dropped)
{
    TextPartMarks* m = t_marks;
    if (!m || m->m_marks.empty() || m->m_marks.back().offset <= from)
        return;
    // The count of removed characters carries over from mark to mark, and i resumes where the last
    // mark stopped, so each mark moves back by every dropped character before it; for example,
    // with from 0, drops at 5 and 12 move marks at 8 and 15 to 7 and 13.
    qsizetype removed = 0, i = from;
    for (PartMark& mark : m->m_marks) {
        if (mark.offset <= from)
            continue;
        for (; i < mark.offset && i < text.size(); ++i)
            removed += text.at(i) == dropped;
        mark.offset -= removed;
    }
}

TextPartScope::TextPartScope(TextPart part) : m_outer(t_part)
{
    t_part = part;
}

TextPartScope::~TextPartScope()
{
    t_part = m_outer;
}

void SettlePartSpaces(TextPartCounts& counts, const std::vector<PartMark>& marks, int usefullChars, qint32 rowSpaces)
{
    // The separators inserted while each part was current.
    std::array<qint64, kTextPartCount> separators{};
    // Each mark's separators is a running total, so the difference from the previous mark goes to
    // the part that was current before it; text before the first mark is Body, and the rest up to
    // usefullChars goes to the last part.
    TextPart part = TextPart::Body;
    int before = 0;
    for (const PartMark& m : marks) {
        separators[size_t(part)] += m.separators - before;
        part = m.part;
        before = m.separators;
    }
    separators[size_t(part)] += usefullChars - before;
    qint64 sum = 0;
    for (int p = 0; p < kTextPartCount; ++p) {
        PartCounts& c = counts.parts[size_t(p)];
        c.Spaces = qint32(std::max<qint64>(qint64(c.Spaces) - separators[size_t(p)], 0));
        sum += c.Spaces;
    }
    // Body takes up the difference so the parts sum to rowSpaces exactly: if the row shows 5
    // spaces and the clamped parts sum to 7, Body loses 2.
    counts[TextPart::Body].Spaces += qint32(rowSpaces - sum);
}

}  // namespace tw
