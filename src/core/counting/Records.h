// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records that carry counts between counting, the file list, totals and reports.

#include <QString>
#include <QVector>
#include <array>

namespace tw {

// Per-file statistics. Counts are int32 as the file list and the tags expect.
struct TWordStats {
    qint32 Words = 0;
    qint32 Numbers = 0;
    qint32 Characters = 0;
    qint32 Spaces = 0;
    qint32 SpacesRed = 0;
    qint32 CharsNum = 0;
    qint32 Sentences = 0;
    qint32 UniqueWords = 0;
    qint32 UniqueSentences = 0;
    qint32 Hangul = 0;
    qint32 MSWords = 0;
    qint32 MSChars = 0;
    qint32 MSSpaces = 0;
    qint32 MSLines = 0;
    qint32 MSParagraphs = 0;
    qint32 MSPages = 0;
    double Rate = 0.0;
    // Words weighted by the price grid of the last translation analysis of the file (0 when
    // none); priced by the rating type "Weighted words".
    double WeightedWords = 0.0;
};

// The report's view of a row: -1 marks a value the row shows as "N/A".
struct TWordStatsReport : TWordStats {
    double Amount = 0.0;
};

struct TTotals {
    qint32 Words = 0;
    qint32 WordsWithNums = 0;
    qint32 Chars = 0;
    qint32 CharsWithSpaces = 0;
    qint32 SpacesRed = 0;
    qint32 CharsNum = 0;
    qint32 Sentences = 0;
    qint32 UniqueWords = 0;
    qint32 UniqueSentences = 0;
    qint32 Hangul = 0;
    qint32 MSWords = 0;
    qint32 MSChars = 0;
    qint32 MSSpaces = 0;
    qint32 MSLines = 0;
    qint32 MSParagraphs = 0;
    qint32 MSPages = 0;
    qint32 FileCount = 0;
    double Amount = 0.0;
    double Lines = 0.0;
    double Pages = 0.0;
};

// The word processor's own counts, as the last Word extraction recorded them.
struct TOfficeCounts {
    qint32 Words = 0;
    qint32 Characters = 0;
    qint32 CharactersWithSpaces = 0;
    qint32 Lines = 0;
    qint32 Paragraphs = 0;
    qint32 Pages = 0;
};

struct TStatRecord {
    QString Value;
    qint32 Count = 0;
};

constexpr int kListColumnCount = 24;
using TLisItemRecord = std::array<QString, kListColumnCount>;
// A row's columns as numbers, exactly as its texts show them (rounded as shown; 12.34 for
// "12.34%"); NaN where a text shows no number ("N/A", the path and the name).
using TListNumbers = std::array<double, kListColumnCount>;

// One row of the file list: its 24 texts and the same values as numbers, kept in step, so that
// sorting and sums never read the texts back.
struct TListRecord {
    TListRecord();

    TLisItemRecord Values;  // as shown; change them through setTexts / setText
    TListNumbers Numbers;
    bool Checked = false;
    double WeightedWords = 0.0;  // of the last translation analysis; no column of its own

    void setTexts(const TLisItemRecord& texts);
    void setText(int column, const QString& text);
    // The column's number; 0 where it shows none.
    double number(int column) const;
    // An integer column's count; 0 where it shows none or more than 32 bits hold.
    qint32 count(int column) const;
    // false where the column shows "N/A" (or a text).
    bool showsNumber(int column) const;
};

struct TReportPreviewState {
    qint32 TabIndex = 0;
    bool wasViewed = false;
};

// Column indexes of TLisItemRecord and TListNumbers.
enum ListColumn : int {
    ColWords = 0,
    ColWordsNums = 1,
    ColPercentNums = 2,
    ColChars = 3,
    ColCharsSpaces = 4,
    ColSpacesRed = 5,
    ColCharsNum = 6,
    ColLines = 7,
    ColSentences = 8,
    ColPages = 9,
    ColFilePath = 10,
    ColMSWords = 11,
    ColMSChars = 12,
    ColMSCharsSpaces = 13,
    ColMSLines = 14,
    ColMSParagraphs = 15,
    ColMSPages = 16,
    ColUniqueWords = 17,
    ColWordsRepetition = 18,
    ColUniqueSentences = 19,
    ColSentencesRepetition = 20,
    ColRate = 21,
    ColHangul = 22,
    ColFileName = 23,
};

// The list view's header captions; index 23 is the caption column "File name".
const std::array<QString, kListColumnCount>& listColumnCaptions();

extern const QString kNotAvailable;  // "N/A"

} // namespace tw
