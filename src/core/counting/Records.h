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

struct TListRecord {
    TLisItemRecord Values;
    bool Checked = false;
};

struct TReportPreviewState {
    qint32 TabIndex = 0;
    bool wasViewed = false;
};

// Column indexes of TLisItemRecord.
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
