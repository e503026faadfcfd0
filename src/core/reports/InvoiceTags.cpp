// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InvoiceTags.h"

#include "ReportTags.h"

namespace tw {

// Handled apart from the other tags: FillInvoiceDocument replaces it last, by a table, and
// InvoiceTagValue is not used for it.
const QString kFilesDataTag = QStringLiteral("<%files_data%>");

namespace {

// The order here is the order of replacement; "files_data" is listed last and skipped by
// FillInvoiceDocument's text pass.
const char* const kInvoiceTags[] = {
    "date",
    "rate",
    "currency",
    "tax",
    "discount",
    "line_size",
    "page_size",
    "program_name",
    "program_version",
    "totals_words",
    "totals_words_with_numbers",
    "totals_lines",
    "totals_pages",
    "totals_sentences",
    "totals_characters",
    "totals_spaces",
    "totals_characters_with_spaces",
    "totals_unique_sentences",
    "totals_unique_words",
    "totals_hangul",
    "totals_ms_words",
    "totals_ms_lines",
    "totals_ms_pages",
    "totals_ms_paragraphs",
    "totals_ms_characters",
    "totals_ms_spaces",
    "totals_ms_characters_with_spaces",
    "totals_words_repetitions",
    "totals_sentences_repetitions",
    "totals_amount",
    "totals_tax_amount",
    "totals_discount_amount",
    "totals_amount_all",
    "totals_file_count",
    "rating_object_item",
    "rating_object_item_size",
    "analysis_context_segments",
    "analysis_context_words",
    "analysis_exact_segments",
    "analysis_exact_words",
    "analysis_repetition_segments",
    "analysis_repetition_words",
    "analysis_cross_file_segments",
    "analysis_cross_file_words",
    "analysis_fuzzy_95_segments",
    "analysis_fuzzy_95_words",
    "analysis_fuzzy_85_segments",
    "analysis_fuzzy_85_words",
    "analysis_fuzzy_75_segments",
    "analysis_fuzzy_75_words",
    "analysis_fuzzy_50_segments",
    "analysis_fuzzy_50_words",
    "analysis_new_segments",
    "analysis_new_words",
    "analysis_weighted_words",
    "analysis_amount",
    "analysis_amount_all",
    "files_data",
};

} // namespace

QStringList InvoiceTagNames()
{
    QStringList names;
    // Each name is wrapped as a tag: "date" becomes "<%date%>".
    for (const char* name : kInvoiceTags)
        names << QStringLiteral("<%") + QLatin1String(name) + QStringLiteral("%>");
    return names;
}

QString InvoiceTagValue(const QString& tag, const ReportSettings& rs, const TTotals& totals)
{
    // Strips the two-character "<%" and "%>": "<%rate%>" has 8 characters, so mid(2, 4) gives
    // "rate".
    const QString name = tag.mid(2, tag.size() - 4);
    if (name == QLatin1String("rate"))
        return FormatEditValue(rs.pricing.rate);
    if (name == QLatin1String("currency"))
        return rs.pricing.currency.isEmpty() ? QStringLiteral(" ") : rs.pricing.currency;
    if (name == QLatin1String("tax"))
        return FormatEditValue(rs.pricing.tax);
    if (name == QLatin1String("discount"))
        return FormatEditValue(rs.pricing.discount);
    // Every other tag reads exactly as the report tag of the same name.
    QString value = QLatin1Char('%') + name + QLatin1Char('%');
    ReplaceTotalsTags(value, totals, rs);
    ReplaceGlobalTags(value, rs);
    return value;
}

} // namespace tw
