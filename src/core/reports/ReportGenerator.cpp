// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportGenerator.h"

#include "ReportResources.h"
#include "io/TextFile.h"
#include "settings/Options.h"
#include "workflow/Totals.h"

#include <limits>

namespace tw {

// The text a failed generation puts in ReportResult::pendingText, the same for a row that does not
// parse and for a save that fails; the reason itself goes to details.
const QString kErrorGeneratingReport = QStringLiteral("Error generating report!");

namespace {

// On failure, value holds what QString::toInt gives for bad input (0), and error, when given,
// names the column by its caption and the row by its file name. Nothing stops at the first bad
// column here; the caller's chain of || does that.
bool parseColumn(const TLisItemRecord& row, int column, qint32& value, QString* error)
{
    bool ok = false;
    value = row[column].toInt(&ok);
    if (!ok && error)
        *error = QStringLiteral("The column \"%1\" of %2 reads \"%3\", which is not a whole number")
                     .arg(listColumnCaptions()[column], row[ColFileName], row[column]);
    return ok;
}

bool parseOrNA(const TLisItemRecord& row, int column, qint32& value, QString* error)
{
    // "N/A" is accepted rather than failed: the field becomes -1, so a row without unique counts
    // still builds.
    if (row[column] == kNotAvailable) {
        value = -1;
        return true;
    }
    return parseColumn(row, column, value, error);
}

// Sums stay within the record's 32-bit fields instead of wrapping.
void addTo(qint32& sum, qint64 v)
{
    // The sum is taken in 64 bits and then pinned to the qint32 range. For example, 2147483600
    // plus 100 stays at 2147483647 instead of wrapping to a negative number.
    const qint64 r = qint64(sum) + v;
    sum = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), r, qint64(std::numeric_limits<qint32>::max())));
}

void addKnown(qint32& sum, qint32 v)
{
    // Only positive values count, so the -1 of an "N/A" word-processor field adds nothing, and
    // neither does 0.
    if (v > 0)
        addTo(sum, v);
}

} // namespace

bool BuildReportRecord(const TLisItemRecord& row, const PricingOptions& pricing, TWordStatsReport& r, QString* error,
                       double weightedWords)
{
    // Starting from a fresh record means no field of the caller's earlier record survives. A
    // failure midway leaves only the columns read so far.
    r = TWordStatsReport();
    r.WeightedWords = weightedWords;
    qint32 wordsNums = 0, charsSpaces = 0;
    // Columns are read in this order and the chain stops at the first failure, so error names that
    // column alone. The words-with-numbers and characters-with-spaces counts are read into locals,
    // because only their differences are stored.
    if (!parseColumn(row, ColWords, r.Words, error) || !parseColumn(row, ColWordsNums, wordsNums, error)
        || !parseColumn(row, ColChars, r.Characters, error) || !parseColumn(row, ColCharsSpaces, charsSpaces, error)
        || !parseColumn(row, ColSentences, r.Sentences, error) || !parseOrNA(row, ColUniqueWords, r.UniqueWords, error)
        || !parseOrNA(row, ColUniqueSentences, r.UniqueSentences, error)
        || !parseColumn(row, ColHangul, r.Hangul, error))
        return false;
    // Numbers and spaces are derived as differences of combined columns. For example, 120 words
    // with numbers and 100 words give Numbers 20, and 650 characters with spaces and 540
    // characters give Spaces 110.
    r.Numbers = wordsNums - r.Words;
    r.Spaces = charsSpaces - r.Characters;
    // The word-processor words column alone decides. "N/A" there sets all six fields to -1 without
    // reading the other five columns.
    if (row[ColMSWords] == kNotAvailable) {
        r.MSWords = r.MSChars = r.MSSpaces = r.MSLines = r.MSParagraphs = r.MSPages = -1;
    } else {
        qint32 msCharsSpaces = 0;
        if (!parseColumn(row, ColMSWords, r.MSWords, error) || !parseColumn(row, ColMSChars, r.MSChars, error)
            || !parseColumn(row, ColMSCharsSpaces, msCharsSpaces, error)
            || !parseColumn(row, ColMSLines, r.MSLines, error)
            || !parseColumn(row, ColMSParagraphs, r.MSParagraphs, error)
            || !parseColumn(row, ColMSPages, r.MSPages, error))
            return false;
        // Derived in the same way: 600 characters with spaces and 500 characters give MSSpaces
        // 100.
        r.MSSpaces = msCharsSpaces - r.MSChars;
    }
    bool ok = false;
    r.Rate = ParseUserFloat(row[ColRate], &ok);
    // A rate that does not parse fails the row just as a bad count column does. The row's file
    // name and the raw text go into error.
    if (!ok) {
        if (error)
            *error = QStringLiteral("The rate of %1 reads \"%2\", which is not a number").arg(row[ColFileName], row[ColRate]);
        return false;
    }
    // A row without the word processor's counts has nothing to price by them.
    TWordStats quantity = r;
    // Only the copy that is priced is clamped to 0; r keeps -1, so its word-processor fields still
    // read as unknown. Amount is the rate times the quantity that RatedQuantity picks from the
    // pricing options.
    quantity.MSWords = qMax(r.MSWords, 0);
    r.Amount = r.Rate * RatedQuantity(quantity, pricing);
    return true;
}

bool CollectReportInput(const QVector<TListRecord>& rows, const TStatistics& global, const PricingOptions& pricing,
                        ReportInput& input, QString* error)
{
    return CollectReportInput(rows, global.StatWords().size(), global.StatSentences().size(), pricing, input, error);
}

bool CollectReportInput(const QVector<TListRecord>& rows, qsizetype uniqueWords, qsizetype uniqueSentences,
                        const PricingOptions& pricing, ReportInput& input, QString* error)
{
    // Both the lines and the totals start empty on each call. On a false return, input holds what
    // the rows before the failing one added.
    input = ReportInput();
    TTotals& t = input.totals;
    for (const TListRecord& row : rows) {
        // Unchecked rows add nothing at all: no line, no count and no FileCount.
        if (!row.Checked)
            continue;
        ReportLine line;
        line.values = row.Values;
        // The first row that fails ends the whole collection with false, and error comes from
        // BuildReportRecord.
        if (!BuildReportRecord(row.Values, pricing, line.record, error, row.WeightedWords))
            return false;
        const TWordStatsReport& r = line.record;
        addTo(t.Words, r.Words);
        // Words and numbers are added as one 64-bit value, so the clamp applies to their combined
        // total. Characters and spaces below are handled the same way.
        addTo(t.WordsWithNums, qint64(r.Words) + r.Numbers);
        // Lines, Amount and Pages are added directly, without the qint32 clamp that addTo gives
        // the counts.
        t.Lines += GetLineCount(r, pricing);
        addTo(t.Chars, r.Characters);
        addTo(t.CharsWithSpaces, qint64(r.Characters) + r.Spaces);
        t.Amount += r.Amount;
        t.Pages += GetPageCount(r, pricing);
        addTo(t.Sentences, r.Sentences);
        addTo(t.Hangul, r.Hangul);
        addKnown(t.MSWords, r.MSWords);
        addKnown(t.MSChars, r.MSChars);
        addKnown(t.MSSpaces, r.MSSpaces);
        addKnown(t.MSLines, r.MSLines);
        addKnown(t.MSParagraphs, r.MSParagraphs);
        addKnown(t.MSPages, r.MSPages);
        addTo(t.FileCount, 1);
        input.lines.push_back(line);
    }
    // Unique counts are not summed per row, because the same word can appear in many files. They
    // are the sizes passed in, capped at the qint32 maximum.
    t.UniqueWords = qint32(qMin<qsizetype>(uniqueWords, std::numeric_limits<qint32>::max()));
    t.UniqueSentences = qint32(qMin<qsizetype>(uniqueSentences, std::numeric_limits<qint32>::max()));
    return true;
}

ReportSettings CurrentReportSettings(const Options& o, const QVector<TListRecord>& rows, const TStatistics& global)
{
    // The totals panel is recomputed from the rows and the global statistics with the current
    // pricing. This way its repetition texts match the rows as they are now, rather than an older
    // panel.
    return ReportSettings::fromOptions(o, RefreshOveralStats(rows, global, PricingOptions::fromOptions(o)));
}

ReportResult GenerateReport(const QVector<TListRecord>& rows, const TStatistics& global, const ReportSettings& rs,
                            const QString& templateText, const QString& outputFile)
{
    // Only the sizes of the two frequency lists are passed on; the overload below does all the
    // work.
    return GenerateReport(rows, global.StatWords().size(), global.StatSentences().size(), rs, templateText,
                          outputFile);
}

ReportResult GenerateReport(const QVector<TListRecord>& rows, qsizetype uniqueWords, qsizetype uniqueSentences,
                            const ReportSettings& rs, const QString& templateText, const QString& outputFile)
{
    ReportResult result;
    // The default status is NoRows, so an empty list returns with no html and leaves the output
    // file untouched.
    if (rows.isEmpty())
        return result;
    ReportInput input;
    QString error;
    // When a row does not parse, nothing is filled or written. The status, the fixed message and
    // the parse error describe the failure.
    if (!CollectReportInput(rows, uniqueWords, uniqueSentences, rs.pricing, input, &error)) {
        result.status = ReportResult::Status::Failed;
        result.pendingText = kErrorGeneratingReport;
        result.details = error;
        return result;
    }
    // An empty template text selects the built-in template, whose footer carries the build's home
    // page.
    const QString templ = templateText.isEmpty() ? DefaultReportTemplate() : templateText;
    result.html = FillReportTemplate(templ, input.lines, input.totals, rs);
    // html is filled before the save, so it stays in the result even when the save fails.
    if (!SaveWideStringToFile(result.html, outputFile, &error)) {
        result.status = ReportResult::Status::Failed;
        result.pendingText = kErrorGeneratingReport;
        result.details = error;
        return result;
    }
    result.status = ReportResult::Status::Written;
    return result;
}

} // namespace tw
