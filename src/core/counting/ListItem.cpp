/*
 * Turns one file's word statistics into the string cells of a list row and reads some of them
 * back. FormatListItem fills every column it knows: Word-format columns are filled only for files
 * with a listed word-processor extension, repetition columns only when repetitions are on, and the
 * other cases get kNotAvailable. GetStatsFromRecord reverses part of this: it recovers Numbers and
 * Spaces by subtracting from the sum columns, and it reads any cell that does not parse as an
 * integer as 0 through ColumnInt.
 */
#include "ListItem.h"

#include <QFileInfo>

namespace tw {

// The extension is taken from the last dot of the file name alone and upper-cased, so "a.b.Docx"
// gives ".DOCX" and matches; a name with no dot gives false.
bool isWordExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString ext = name.mid(dot).toUpper();
    static const QStringList exts{QStringLiteral(".DOC"), QStringLiteral(".RTF"), QStringLiteral(".WRI"),
                                  QStringLiteral(".WPS"), QStringLiteral(".DOT"), QStringLiteral(".DOCX"),
                                  QStringLiteral(".DOTX")};
    return exts.contains(ext);
}

TLisItemRecord FormatListItem(const QString& path, const TWordStats& s, const PricingOptions& pricing,
                              bool repetitionsOn, const QString& rateText)
{
    TLisItemRecord r;
    auto num = [](qint64 v) { return QString::number(v); };
    // The sum is done in 64 bits so that two large 32-bit counts cannot overflow.
    const qint64 wordsNums = qint64(s.Words) + s.Numbers;
    r[ColWords] = num(s.Words);
    r[ColWordsNums] = num(wordsNums);
    // Example: 90 words and 10 numbers give 10 * 100 / 100 = 10 percent.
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
        // This relies on the Word-format columns being numbered contiguously from ColMSWords to
        // ColMSPages.
        for (int c = ColMSWords; c <= ColMSPages; ++c)
            r[c] = kNotAvailable;
    }
    if (repetitionsOn) {
        r[ColUniqueWords] = num(s.UniqueWords);
        // The repeated share is 100 minus the unique share: 200 words with 150 unique give 100 -
        // 75 = 25 percent.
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
    r[ColFileName] = QFileInfo(path).fileName();
    return r;
}

qint32 ColumnInt(const TLisItemRecord& r, int column)
{
    bool ok = false;
    const qint32 v = r[column].toInt(&ok);
    return ok ? v : 0;
}

TWordStats GetStatsFromRecord(const TLisItemRecord& r)
{
    TWordStats s;
    s.Words = ColumnInt(r, ColWords);
    // Numbers is recovered as the words-and-numbers cell minus the words cell, the reverse of
    // FormatListItem.
    s.Numbers = ColumnInt(r, ColWordsNums) - s.Words;
    s.Characters = ColumnInt(r, ColChars);
    s.Spaces = ColumnInt(r, ColCharsSpaces) - s.Characters;
    s.SpacesRed = ColumnInt(r, ColSpacesRed);
    s.CharsNum = ColumnInt(r, ColCharsNum);
    s.Sentences = ColumnInt(r, ColSentences);
    s.UniqueWords = ColumnInt(r, ColUniqueWords);
    s.UniqueSentences = ColumnInt(r, ColUniqueSentences);
    s.Rate = ParseUserFloat(r[ColRate]);
    return s;
}

} // namespace tw
