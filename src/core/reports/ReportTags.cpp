// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTags.h"

#include "ProgramInfo.h"
#include "TagReplace.h"

namespace tw {

// Both markers are HTML comments, so a template shows nothing for them in a browser.
// FindDocumentLinesBlock searches for this exact text, with no change to case or spacing.
const QString kDocumentLinesStart = QStringLiteral("<!--%document_lines_start%-->");
const QString kDocumentLinesEnd = QStringLiteral("<!--%document_lines_end%-->");

namespace {

// Formats a count as a plain integer. Taking qint64 lets the callers pass sums of two 32-bit
// fields without overflow.
QString num(qint64 v) { return QString::number(v); }
// Record fields hold -1 where the row shows "N/A".
QString numOrNA(qint64 v) { return v < 0 ? kNotAvailable : num(v); }

// Gives the share of all words or sentences that are repeats, as a percentage. For example, unique
// 80 of total 100 gives 100 - 80 = 20, which goes to FormatFixed2.
QString repetitionPercent(qint32 unique, qint32 total)
{
    // A negative unique count is the -1 that marks an unknown figure. A zero total would divide by
    // zero, so both cases show kNotAvailable.
    if (unique < 0 || total == 0)
        return kNotAvailable;
    // Both values are converted to double before the multiplication, so unique * 100 cannot
    // overflow qint32 or be truncated by integer division.
    return FormatFixed2(100 - double(unique) * 100 / double(total));
}

using GlobalDef = TagDef<ReportSettings>;
// Global tags depend only on the settings. The closing % of each name keeps a short tag such as
// "%rating_object%" from matching inside a longer one such as "%rating_object_item%".
const GlobalDef kGlobalTags[] = {
    {"%date%", [](const ReportSettings& r) { return ShortDateText(r.date); }},
    {"%currency%", [](const ReportSettings& r) { return r.pricing.currency; }},
    {"%rating_object%", [](const ReportSettings& r) { return LowerAsciiItem(ratingTypeCaptions(), r.pricing.ratingType); }},
    {"%line_objects%", [](const ReportSettings& r) { return LowerAsciiItem(lineUnitCaptions(), r.pricing.lineUnit); }},
    {"%page_objects%", [](const ReportSettings& r) { return LowerAsciiItem(pageUnitCaptions(), r.pricing.pageUnit); }},
    {"%line_size%", [](const ReportSettings& r) { return r.lineSizeText; }},
    {"%page_size%", [](const ReportSettings& r) { return r.pageSizeText; }},
    {"%rate%", [](const ReportSettings& r) { return FloatToStrMy(r.pricing.rate); }},
    {"%tax%", [](const ReportSettings& r) { return FloatToStrMy(r.pricing.tax / 100); }},
    {"%discount%", [](const ReportSettings& r) { return FloatToStrMy(r.pricing.discount / 100); }},
    {"%program_name%", [](const ReportSettings&) { return ProgramName(); }},
    {"%program_version%", [](const ReportSettings&) { return ProgramVersion(); }},
    {"%rating_object_item%",
     [](const ReportSettings& r) {
         QString text;
         // GetObjectsInfo fills both the caption and the size. Each of these two tags calls it on
         // its own and keeps only the output it needs.
         int size = 0;
         GetObjectsInfo(r.pricing, text, size);
         return text;
     }},
    {"%rating_object_item_size%",
     [](const ReportSettings& r) {
         QString text;
         int size = 0;
         GetObjectsInfo(r.pricing, text, size);
         return num(size);
     }},
};

// Holds references to one file's report record, list row and settings. It is built and used only
// inside ReplaceFileTags, so it never outlives what it points to.
struct FileContext {
    const TWordStatsReport& s;
    const TLisItemRecord& v;
    const ReportSettings& rs;
    // Value-initialised at construction. ReplaceFileTags then copies only Words, Numbers,
    // Characters, Spaces and Sentences into it; every other field keeps its default.
    TWordStats counts;  // what lines and pages are computed from
};

using FileDef = TagDef<FileContext>;
// Per-document tags, used only inside the document-lines block. The name and path are
// HTML-escaped; numbers are inserted as they are. Sums such as words plus numbers are formed in 64
// bits, and the MS fields show N/A through numOrNA when they hold -1.
const FileDef kDocumentTags[] = {
    {"%document_file_name%", [](const FileContext& c) { return HtmlEscape(c.v[ColFileName]); }},
    {"%document_words%", [](const FileContext& c) { return num(c.s.Words); }},
    {"%document_words_with_numbers%", [](const FileContext& c) { return num(qint64(c.s.Words) + c.s.Numbers); }},
    {"%document_lines%", [](const FileContext& c) { return FormatFixed2(GetLineCount(c.counts, c.rs.pricing)); }},
    {"%document_pages%", [](const FileContext& c) { return FormatFixed2(GetPageCount(c.counts, c.rs.pricing)); }},
    {"%document_sentences%", [](const FileContext& c) { return num(c.s.Sentences); }},
    {"%document_characters%", [](const FileContext& c) { return num(c.s.Characters); }},
    {"%document_characters_with_spaces%",
     [](const FileContext& c) { return num(qint64(c.s.Characters) + c.s.Spaces); }},
    {"%document_unique_words%", [](const FileContext& c) { return numOrNA(c.s.UniqueWords); }},
    {"%document_unique_sentences%", [](const FileContext& c) { return numOrNA(c.s.UniqueSentences); }},
    {"%document_spaces%", [](const FileContext& c) { return num(c.s.Spaces); }},
    {"%document_hangul%", [](const FileContext& c) { return num(c.s.Hangul); }},
    {"%document_ms_characters%", [](const FileContext& c) { return numOrNA(c.s.MSChars); }},
    {"%document_ms_spaces%", [](const FileContext& c) { return numOrNA(c.s.MSSpaces); }},
    {"%document_ms_characters_with_spaces%",
     [](const FileContext& c) {
         // If either part is unknown (-1), the result is N/A. Adding them anyway would give a
         // total that is off by one or two.
         return c.s.MSChars < 0 || c.s.MSSpaces < 0 ? kNotAvailable : num(qint64(c.s.MSChars) + c.s.MSSpaces);
     }},
    {"%document_ms_words%", [](const FileContext& c) { return numOrNA(c.s.MSWords); }},
    {"%document_ms_lines%", [](const FileContext& c) { return numOrNA(c.s.MSLines); }},
    {"%document_ms_paragraphs%", [](const FileContext& c) { return numOrNA(c.s.MSParagraphs); }},
    {"%document_ms_pages%", [](const FileContext& c) { return numOrNA(c.s.MSPages); }},
    {"%document_words_repetitions%", [](const FileContext& c) { return repetitionPercent(c.s.UniqueWords, c.s.Words); }},
    {"%document_sentences_repetitions%",
     [](const FileContext& c) { return repetitionPercent(c.s.UniqueSentences, c.s.Sentences); }},
    {"%document_file_path%", [](const FileContext& c) { return HtmlEscape(c.v[ColFilePath]); }},
    {"%document_rate%", [](const FileContext& c) { return FloatToStrMy(c.s.Rate); }},
    {"%document_amount%", [](const FileContext& c) { return FloatToStrMy(c.s.Amount); }},
    {"%document_tax_amount%", [](const FileContext& c) { return FloatToStrMy(GetTaxAmount(c.s.Amount, c.rs.pricing)); }},
    {"%document_discount_amount%",
     [](const FileContext& c) { return FloatToStrMy(GetDiscountAmount(c.s.Amount, c.rs.pricing)); }},
    {"%document_amount_all%", [](const FileContext& c) { return FloatToStrMy(GetTotalAmount(c.s.Amount, c.rs.pricing)); }},
};

// The analysis tags of one file: its band figures, weighted words and amount.
const PricedFile* analysed(const FileContext& c)
{
    // Looks the file up by its full path, not its name. The result is null when the settings carry
    // no analysis; every analysis tag turns a null result into kNotAvailable.
    return c.rs.analysis ? c.rs.analysis->file(c.v[ColFilePath]) : nullptr;
}
// B is the band index set by TW_DOCUMENT_BAND, from 0 to 8. It is not range-checked here, so it
// must match the layout of PricedFile::bands.
template <int B> QString documentBandSegments(const FileContext& c)
{
    const PricedFile* f = analysed(c);
    return f ? num(f->bands[B].segments) : kNotAvailable;
}
template <int B> QString documentBandWords(const FileContext& c)
{
    const PricedFile* f = analysed(c);
    return f ? num(f->bands[B].words) : kNotAvailable;
}
// Expands to two table entries through string-literal concatenation. For example, ("context", 0)
// gives "%document_analysis_context_segments%" and "%document_analysis_context_words%", both
// reading band 0.
#define TW_DOCUMENT_BAND(key, b)                                                                                      \
    {"%document_analysis_" key "_segments%", &documentBandSegments<b>},                                                \
        {"%document_analysis_" key "_words%", &documentBandWords<b>}
// The band numbers in this list fix which entry of bands each tag reads. The order runs from
// context matches through exact, repetition, cross-file and the fuzzy levels to new words.
const FileDef kDocumentAnalysisTags[] = {
    TW_DOCUMENT_BAND("context", 0),
    TW_DOCUMENT_BAND("exact", 1),
    TW_DOCUMENT_BAND("repetition", 2),
    TW_DOCUMENT_BAND("cross_file", 3),
    TW_DOCUMENT_BAND("fuzzy_95", 4),
    TW_DOCUMENT_BAND("fuzzy_85", 5),
    TW_DOCUMENT_BAND("fuzzy_75", 6),
    TW_DOCUMENT_BAND("fuzzy_50", 7),
    TW_DOCUMENT_BAND("new", 8),
    {"%document_weighted_words%",
     [](const FileContext& c) {
         // Weighted words can be fractional, so they are shown with two decimals rather than as a
         // count.
         const PricedFile* f = analysed(c);
         return f ? FormatFixed2(f->weightedWords) : kNotAvailable;
     }},
    {"%document_analysis_amount%",
     [](const FileContext& c) {
         const PricedFile* f = analysed(c);
         return f ? FloatToStrMy(f->amount) : kNotAvailable;
     }},
};
#undef TW_DOCUMENT_BAND

// Holds the totals and the settings by reference, only for the duration of one ReplaceTotalsTags
// call.
struct TotalsContext {
    const TTotals& t;
    const ReportSettings& rs;
};

using TotalsDef = TagDef<TotalsContext>;
// Totals use FormatFixed2 for money, while document lines use FloatToStrMy. Spaces are not stored,
// so they are derived: for example, 1200 characters with spaces minus 1000 characters gives 200.
// The MS totals have no N/A case.
const TotalsDef kTotalsTags[] = {
    {"%totals_words%", [](const TotalsContext& c) { return num(c.t.Words); }},
    {"%totals_words_with_numbers%", [](const TotalsContext& c) { return num(c.t.WordsWithNums); }},
    {"%totals_lines%", [](const TotalsContext& c) { return FormatFixed2(c.t.Lines); }},
    {"%totals_pages%", [](const TotalsContext& c) { return FormatFixed2(c.t.Pages); }},
    {"%totals_sentences%", [](const TotalsContext& c) { return num(c.t.Sentences); }},
    {"%totals_characters%", [](const TotalsContext& c) { return num(c.t.Chars); }},
    {"%totals_characters_with_spaces%", [](const TotalsContext& c) { return num(c.t.CharsWithSpaces); }},
    {"%totals_spaces%", [](const TotalsContext& c) { return num(qint64(c.t.CharsWithSpaces) - c.t.Chars); }},
    {"%totals_hangul%", [](const TotalsContext& c) { return num(c.t.Hangul); }},
    {"%totals_unique_words%",
     [](const TotalsContext& c) {
         // Whether unique words are known is judged from the repetitions text already prepared in
         // the settings. This keeps the unique count and the repetition percentage showing N/A
         // together.
         return c.rs.wordsRepetitionsText == kNotAvailable ? kNotAvailable : num(c.t.UniqueWords);
     }},
    {"%totals_unique_sentences%",
     [](const TotalsContext& c) {
         return c.rs.sentencesRepetitionsText == kNotAvailable ? kNotAvailable : num(c.t.UniqueSentences);
     }},
    {"%totals_ms_characters%", [](const TotalsContext& c) { return num(c.t.MSChars); }},
    {"%totals_ms_spaces%", [](const TotalsContext& c) { return num(c.t.MSSpaces); }},
    {"%totals_ms_characters_with_spaces%", [](const TotalsContext& c) { return num(qint64(c.t.MSChars) + c.t.MSSpaces); }},
    {"%totals_ms_words%", [](const TotalsContext& c) { return num(c.t.MSWords); }},
    {"%totals_ms_lines%", [](const TotalsContext& c) { return num(c.t.MSLines); }},
    {"%totals_ms_paragraphs%", [](const TotalsContext& c) { return num(c.t.MSParagraphs); }},
    {"%totals_ms_pages%", [](const TotalsContext& c) { return num(c.t.MSPages); }},
    {"%totals_words_repetitions%", [](const TotalsContext& c) { return c.rs.wordsRepetitionsText; }},
    {"%totals_sentences_repetitions%", [](const TotalsContext& c) { return c.rs.sentencesRepetitionsText; }},
    {"%totals_amount%", [](const TotalsContext& c) { return FormatFixed2(c.t.Amount); }},
    {"%totals_tax_amount%", [](const TotalsContext& c) { return FormatFixed2(GetTaxAmount(c.t.Amount, c.rs.pricing)); }},
    {"%totals_discount_amount%",
     [](const TotalsContext& c) { return FormatFixed2(GetDiscountAmount(c.t.Amount, c.rs.pricing)); }},
    {"%totals_amount_all%", [](const TotalsContext& c) { return FormatFixed2(GetTotalAmount(c.t.Amount, c.rs.pricing)); }},
    {"%totals_file_count%", [](const TotalsContext& c) { return num(c.t.FileCount); }},
};

// The analysis over all its files: each band, the weighted words and the amounts.
template <int B> QString totalsBandSegments(const TotalsContext& c)
{
    // Reads band B of the analysis over all files. Without an analysis, the tag shows
    // kNotAvailable.
    return c.rs.analysis ? num(c.rs.analysis->priced.bands[B].segments) : kNotAvailable;
}
template <int B> QString totalsBandWords(const TotalsContext& c)
{
    return c.rs.analysis ? num(c.rs.analysis->priced.bands[B].words) : kNotAvailable;
}
// The member pointer selects which double of PricedAnalysis to show, so the three figure tags
// share one null check. For example, &PricedAnalysis::netAmount gives "%analysis_amount%".
QString analysisFigure(const TotalsContext& c, double PricedAnalysis::*field)
{
    return c.rs.analysis ? FormatFixed2(c.rs.analysis->priced.*field) : kNotAvailable;
}
// Same pattern as TW_DOCUMENT_BAND, without the "document_" part. For example, ("new", 8) gives
// "%analysis_new_segments%" and "%analysis_new_words%".
#define TW_TOTALS_BAND(key, b)                                                                                        \
    {"%analysis_" key "_segments%", &totalsBandSegments<b>}, {"%analysis_" key "_words%", &totalsBandWords<b>}
const TotalsDef kTotalsAnalysisTags[] = {
    TW_TOTALS_BAND("context", 0),
    TW_TOTALS_BAND("exact", 1),
    TW_TOTALS_BAND("repetition", 2),
    TW_TOTALS_BAND("cross_file", 3),
    TW_TOTALS_BAND("fuzzy_95", 4),
    TW_TOTALS_BAND("fuzzy_85", 5),
    TW_TOTALS_BAND("fuzzy_75", 6),
    TW_TOTALS_BAND("fuzzy_50", 7),
    TW_TOTALS_BAND("new", 8),
    {"%analysis_weighted_words%", [](const TotalsContext& c) { return analysisFigure(c, &PricedAnalysis::weightedWords); }},
    {"%analysis_amount%", [](const TotalsContext& c) { return analysisFigure(c, &PricedAnalysis::netAmount); }},
    {"%analysis_amount_all%", [](const TotalsContext& c) { return analysisFigure(c, &PricedAnalysis::totalAmount); }},
};
#undef TW_TOTALS_BAND

} // namespace

void ReplaceGlobalTags(QString& report, const ReportSettings& rs) { replaceTags(report, kGlobalTags, rs); }

void ReplaceFileTags(QString& s, const TWordStatsReport& stats, const TLisItemRecord& values, const ReportSettings& rs)
{
    // The counts member starts value-initialised; the five fields below are then filled from the
    // record.
    FileContext c{stats, values, rs, {}};
    c.counts.Words = stats.Words;
    c.counts.Numbers = stats.Numbers;
    c.counts.Characters = stats.Characters;
    c.counts.Spaces = stats.Spaces;
    c.counts.Sentences = stats.Sentences;
    // Plain document tags are replaced first, then the analysis tags, both over the same string.
    replaceTags(s, kDocumentTags, c);
    replaceTags(s, kDocumentAnalysisTags, c);
}

void ReplaceTotalsTags(QString& report, const TTotals& totals, const ReportSettings& rs)
{
    // The totals tags and the analysis totals tags are applied in two passes, each with its own
    // context built from the same totals and settings.
    replaceTags(report, kTotalsTags, TotalsContext{totals, rs});
    replaceTags(report, kTotalsAnalysisTags, TotalsContext{totals, rs});
}

bool FindDocumentLinesBlock(const QString& text, qsizetype& start, qsizetype& end)
{
    start = text.indexOf(kDocumentLinesStart);
    // The end search starts just past the start marker, so an end marker placed before the start
    // is ignored. With no start marker, end is forced to -1.
    end = start < 0 ? -1 : text.indexOf(kDocumentLinesEnd, start + kDocumentLinesStart.size());
    // Checking end alone is enough, because end is -1 whenever start is.
    return end >= 0;
}

QString FillReportTemplate(const QString& templateText, const QVector<ReportLine>& lines, const TTotals& totals,
                           const ReportSettings& rs)
{
    QString text = templateText;
    qsizetype start = -1, end = -1;
    if (FindDocumentLinesBlock(text, start, end)) {
        // The block lies strictly between the two markers, so neither marker is repeated.
        const qsizetype blockFrom = start + kDocumentLinesStart.size();
        const QString block = text.mid(blockFrom, end - blockFrom);
        QString documentLines;
        for (const ReportLine& line : lines) {
            // Each line gets a fresh copy of the block, so one line's values never reach the next.
            QString copy = block;
            ReplaceFileTags(copy, line.record, line.values, rs);
            documentLines += copy;
        }
        // Replaces everything from the first character of the start marker to the last character
        // of the end marker. For example, start 100 and end 400 replace 400 + the end marker's
        // length - 100 characters. With no lines, the whole block disappears.
        text.replace(start, end + kDocumentLinesEnd.size() - start, documentLines);
    }
    // Totals and then global tags run over the whole result, including the lines just inserted. A
    // totals or global tag inside the block is therefore filled in each copy.
    ReplaceTotalsTags(text, totals, rs);
    ReplaceGlobalTags(text, rs);
    return text;
}

// The name lists follow the same table order that the replace functions apply.
QStringList GlobalTagNames() { return tagNames(kGlobalTags); }
// Plain document tags come first, then the analysis tags, matching the order of the two passes in
// ReplaceFileTags.
QStringList DocumentTagNames() { return tagNames(kDocumentTags) + tagNames(kDocumentAnalysisTags); }
QStringList TotalsTagNames() { return tagNames(kTotalsTags) + tagNames(kTotalsAnalysisTags); }

} // namespace tw
