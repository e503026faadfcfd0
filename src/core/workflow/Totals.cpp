// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Totals.h"

#include "workflow/ListItem.h"

namespace tw {

// Gives the panel's labels in the panel's order. WordsRepetitions has no line here, because it is
// a hidden edit.
QVector<std::pair<QString, QString>> TotalsDisplay::labelled() const
{
    return {
        {QStringLiteral("Files"), FileCount},
        {QStringLiteral("Characters"), CharCount},
        {QStringLiteral("Characters & spaces"), CharsWithSpacesCount},
        {QStringLiteral("Only words"), WordCount},
        {QStringLiteral("Words & numbers"), WordCountWithNums},
        {QStringLiteral("% of numbers"), PercentOfNums},
        {QStringLiteral("Sentences"), SentenceCount},
        {QStringLiteral("Lines"), LineCount},
        {QStringLiteral("Pages"), PageCount},
        {QStringLiteral("Sentence repetitions"), SentencesRepetitions},
        {QStringLiteral("Total amount"), TotalAmount},
    };
}

double RowAmount(const TListRecord& row, const PricingOptions& pricing)
{
    TWordStats s = GetStatsFromRecord(row);
    // MSWords is set from the row's ColMSWords count after GetStatsFromRecord, so RatedQuantity
    // prices that column's figure.
    s.MSWords = row.count(ColMSWords);
    return s.Rate * RatedQuantity(s, pricing);
}

TotalsDisplay RefreshOveralStats(const QVector<TListRecord>& rows, const TStatistics& global,
                                 const PricingOptions& pricing)
{
    TotalsDisplay d;
    // With no rows, every text stays kNotAvailable. With rows but none of them checked, the counts
    // become "0" while the percentage and the repetitions stay kNotAvailable.
    if (rows.isEmpty())
        return d;
    // Sums are 64-bit here: a large batch must not wrap.
    qint64 words = 0, numbers = 0, chars = 0, charsSpaces = 0, red = 0, charsNum = 0, sentences = 0, files = 0;
    qint64 wordsWithRep = 0, sentencesWithRep = 0;
    double amount = 0;
    for (const TListRecord& row : rows) {
        if (!row.Checked)
            continue;
        const TWordStats s = GetStatsFromRecord(row);
        // Only rows that show a number in the unique words column add to the word repetition
        // divisor; the same rule holds for sentences on the next line.
        if (row.showsNumber(ColUniqueWords))
            wordsWithRep += s.Words;
        if (row.showsNumber(ColUniqueSentences))
            sentencesWithRep += s.Sentences;
        amount += RowAmount(row, pricing);
        chars += s.Characters;
        charsSpaces += qint64(s.Characters) + s.Spaces;
        red += s.SpacesRed;
        charsNum += s.CharsNum;
        sentences += s.Sentences;
        words += s.Words;
        numbers += s.Numbers;
        ++files;
    }
    // The 64-bit sums are narrowed to qint32 only here, for the page and line functions. Spaces is
    // rebuilt as characters with spaces minus characters.
    TWordStats sum;
    sum.Words = qint32(words);
    sum.Numbers = qint32(numbers);
    sum.Characters = qint32(chars);
    sum.Spaces = qint32(charsSpaces - chars);
    sum.Sentences = qint32(sentences);
    d.TotalSpacesRedundant = red;
    d.TotalSpacesInNumbers = charsNum;
    d.Amount = amount;

    d.FileCount = QString::number(files);
    d.CharCount = QString::number(chars);
    d.CharsWithSpacesCount = QString::number(charsSpaces);
    d.WordCount = QString::number(words);
    d.WordCountWithNums = QString::number(words + numbers);
    // Guards the division. Example: 900 words and 100 numbers give 100 * 100 / 1000, which is 10
    // percent.
    if (words + numbers != 0)
        d.PercentOfNums = FormatPercent2(double(numbers) * 100 / double(words + numbers));
    d.PageCount = FormatFixed2(GetPageCount(sum, pricing));
    d.LineCount = FormatFixed2(GetLineCount(sum, pricing));
    d.TotalAmount = FormatFixed2(GetTotalAmount(amount, pricing)) + QLatin1Char(' ') + pricing.currency;
    d.SentenceCount = QString::number(sentences);

    const qint64 distinctSentences = global.StatSentences().size();
    // Repeated sentences are the counted sentences less the distinct ones gathered in global,
    // divided by the sentences of the rows that show unique sentences. Example: 50 sentences, 40
    // of them distinct and all 50 in such rows, give 10 * 100 / 50, which is 20 percent.
    if (sentencesWithRep >= 1 && distinctSentences >= 1)
        d.SentencesRepetitions = FormatPercent2(double(sentences - distinctSentences) * 100 / double(sentencesWithRep));
    const qint64 distinctWords = global.StatWords().size();
    if (wordsWithRep >= 1 && distinctWords >= 1)
        d.WordsRepetitions = FormatPercent2(double(words - distinctWords) * 100 / double(wordsWithRep));
    return d;
}

} // namespace tw
