// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of a filled HTML report as plain data: rows (header, document lines, totals) of
// cells with their text, emphasis, alignment and spans, on a regular grid of columns. The
// invoice turns it into a word-processor table.

#include "ReportTags.h"

#include <QString>
#include <QVector>

namespace tw {

struct ReportTableSegment {
    QString text;  // "\n" alone is a line break
    bool bold = false;
    bool italic = false;
};

struct ReportTableCell {
    enum class Align { Left, Center, Right };
    enum class Merge { None, Start, Continue };  // rows spanned downwards
    QVector<ReportTableSegment> segments;
    Align align = Align::Left;
    int column = 0;   // first grid column
    int span = 1;     // grid columns covered
    Merge merge = Merge::None;

    QString plainText() const;
};

struct ReportTableRow {
    enum class Kind { Header, Line, Totals };
    Kind kind = Kind::Line;
    QVector<ReportTableCell> cells;  // cover the grid from left to right, without gaps
};

struct ReportTable {
    QVector<ReportTableRow> rows;
    QVector<double> columnWeights;  // relative widths; one per grid column
    int columnCount() const { return int(columnWeights.size()); }
};

constexpr int kMaxReportTableColumns = 63;  // what word processors accept

// The report's table in filled HTML: the table holding the document lines when the
// report marks them (see FillReportTableHtml), else the first table. False when the HTML
// has no table with a cell, or when the HTML parser cannot be loaded (error says why).
bool ParseReportTable(const QString& html, ReportTable& table, QString* error = nullptr);

// Fills a report template like FillReportTemplate, keeping comments that mark where the
// document lines start and end, so that ParseReportTable can tell header, lines and totals.
QString FillReportTableHtml(const QString& templateText, const QVector<ReportLine>& lines, const TTotals& totals,
                            const ReportSettings& rs);

// The table the invoice shows: the template's, or the default template's when the
// template has none. An empty table with the reason in error when the HTML parser cannot
// be loaded.
ReportTable MakeReportTable(const QString& templateText, const QVector<ReportLine>& lines, const TTotals& totals,
                            const ReportSettings& rs, QString* error = nullptr);

} // namespace tw
