// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of a document its text comes from (body, headers and footers, notes...): readers
// say where each part begins as they extract, the counter counts words, numbers, characters and
// spaces per part in the same pass.

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace tw {

enum class TextPart : quint8 { Body, Headers, Footnotes, Comments, Shapes, Tables, Notes, Hidden, Charts };
constexpr int kTextPartCount = 9;

// The key of a part in machine-readable output ("body", "headers", "footnotes"...).
QString TextPartKey(TextPart part);
// Its caption ("Body", "Headers and footers", "Footnotes and endnotes"...).
QString TextPartCaption(TextPart part);

// Where a part begins in an extracted text, and the separators extraction had inserted before.
struct PartMark {
    qsizetype offset;
    TextPart part;
    int separators;
};

struct PartCounts {
    qint32 Words = 0;
    qint32 Numbers = 0;
    qint32 Characters = 0;
    qint32 Spaces = 0;  // separators inserted by extraction taken off, as for the row
    bool operator==(const PartCounts& o) const
    {
        return Words == o.Words && Numbers == o.Numbers && Characters == o.Characters && Spaces == o.Spaces;
    }
};

struct TextPartCounts {
    std::array<PartCounts, kTextPartCount> parts{};
    PartCounts& operator[](TextPart p) { return parts[size_t(p)]; }
    const PartCounts& operator[](TextPart p) const { return parts[size_t(p)]; }
};

// The marks of the text extracted on this thread while one is alive: office readers note each
// piece's part (TextPartScope) when they append its separator. Without one, nothing is noted.
class TextPartMarks {
public:
    TextPartMarks();
    ~TextPartMarks();
    TextPartMarks(const TextPartMarks&) = delete;
    TextPartMarks& operator=(const TextPartMarks&) = delete;

    const std::vector<PartMark>& marks() const { return m_marks; }

    // Called where a piece begins (at text's end): a mark when the part changes.
    static void note(const QString& text, int separators);
    // text[from..] lost every U+00AD: marks after from move back with it (called before the change).
    static void dropping(const QString& text, qsizetype from, QChar dropped);

private:
    std::vector<PartMark> m_marks;
    TextPartMarks* m_outer;
};

// The part of the pieces appended on this thread while it is alive (nested scopes restore).
class TextPartScope {
public:
    explicit TextPartScope(TextPart part);
    ~TextPartScope();
    TextPartScope(const TextPartScope&) = delete;
    TextPartScope& operator=(const TextPartScope&) = delete;

private:
    TextPart m_outer;
};

// Per-part counts from the counter's (spaces as counted, separators still in) and the marks:
// separators come off each part's spaces; what the row's clamp at zero changed is taken from
// the body, so that the parts add up to the row exactly.
void SettlePartSpaces(TextPartCounts& counts, const std::vector<PartMark>& marks, int usefullChars, qint32 rowSpaces);

}  // namespace tw
