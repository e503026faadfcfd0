// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListItem.h"

#include "extraction/FileText.h"
#include "extraction/Formats.h"

#include "io/NativePath.h"

#include <QFileInfo>

namespace tw {

// The upper-cased extension must both pick a format from the format table and be listed in that
// format's wordProcessorCounts; an extension with no format gives false.
bool isWordExtension(const QString& path)
{
    const QString ext = upperExtension(path);
    const FileFormat* format = fileFormatFor(ext);
    return format && format->wordProcessorCounts.contains(ext);
}

TLisItemRecord FormatListItem(const QString& path, const TWordStats& s, const PricingOptions& pricing,
                              bool repetitionsOn, const QString& rateText)
{
    TLisItemRecord r;
    auto num = [](qint64 v) { return QString::number(v); };
    // Sums of two counts are taken in qint64, so adding two large counts cannot overflow; the same
    // holds for characters plus spaces below.
    const qint64 wordsNums = qint64(s.Words) + s.Numbers;
    r[ColWords] = num(s.Words);
    r[ColWordsNums] = num(wordsNums);
    // For example, Words 90 and Numbers 10 give wordsNums 100 and 10 * 100 / 100 = 10 percent;
    // zero wordsNums shows kNotAvailable instead of dividing by zero.
    r[ColPercentNums] = wordsNums == 0 ? kNotAvailable : FormatPercent2(double(s.Numbers) * 100 / double(wordsNums));
    r[ColChars] = num(s.Characters);
    r[ColCharsSpaces] = num(qint64(s.Characters) + s.Spaces);
    r[ColSpacesRed] = num(s.SpacesRed);
    r[ColCharsNum] = num(s.CharsNum);
    r[ColLines] = FormatFixed2(GetLineCount(s, pricing));
    r[ColSentences] = num(s.Sentences);
    r[ColPages] = FormatFixed2(GetPageCount(s, pricing));
    r[ColFilePath] = path;
    if (isWordExtension(path)) {
        r[ColMSWords] = num(s.MSWords);
        r[ColMSChars] = num(s.MSChars);
        r[ColMSCharsSpaces] = num(qint64(s.MSChars) + s.MSSpaces);
        r[ColMSLines] = num(s.MSLines);
        r[ColMSParagraphs] = num(s.MSParagraphs);
        r[ColMSPages] = num(s.MSPages);
    } else {
        // This loop relies on the word-processor columns lying contiguously from ColMSWords to
        // ColMSPages.
        for (int c = ColMSWords; c <= ColMSPages; ++c)
            r[c] = kNotAvailable;
    }
    if (repetitionsOn) {
        r[ColUniqueWords] = num(s.UniqueWords);
        // The repetition is the share of words that are not unique: Words 200 and UniqueWords 150
        // give 100 - 75 = 25 percent.
        r[ColWordsRepetition] =
            s.Words == 0 ? kNotAvailable : FormatPercent2(100 - double(s.UniqueWords) * 100 / double(s.Words));
        r[ColUniqueSentences] = num(s.UniqueSentences);
        r[ColSentencesRepetition] = s.Sentences == 0
            ? kNotAvailable
            : FormatPercent2(100 - double(s.UniqueSentences) * 100 / double(s.Sentences));
    } else {
        r[ColUniqueWords] = r[ColWordsRepetition] = r[ColUniqueSentences] = r[ColSentencesRepetition] = kNotAvailable;
    }
    r[ColRate] = rateText;
    r[ColHangul] = num(s.Hangul);
    r[ColFileName] = displayPath(QFileInfo(path).fileName());
    return r;
}

// Reverses FormatListItem's sums: Numbers is the words-plus-numbers column minus Words, so 100 and
// 90 give 10; Spaces is likewise characters-with-spaces minus Characters.
TWordStats GetStatsFromRecord(const TListRecord& row)
{
    TWordStats s;
    s.Words = row.count(ColWords);
    s.Numbers = row.count(ColWordsNums) - s.Words;
    s.Characters = row.count(ColChars);
    s.Spaces = row.count(ColCharsSpaces) - s.Characters;
    s.SpacesRed = row.count(ColSpacesRed);
    s.CharsNum = row.count(ColCharsNum);
    s.Sentences = row.count(ColSentences);
    s.UniqueWords = row.count(ColUniqueWords);
    s.UniqueSentences = row.count(ColUniqueSentences);
    s.Rate = row.number(ColRate);
    // WeightedWords has no display column, so it is taken from the record's own field.
    s.WeightedWords = row.WeightedWords;
    return s;
}

} // namespace tw
