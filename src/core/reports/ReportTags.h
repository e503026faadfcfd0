// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Report template tags: %name% placeholders of global settings, of one document (inside the
// document-lines block) and of the totals, and the filling of a whole template.

#include "ReportSettings.h"
#include "counting/Records.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tw {

extern const QString kDocumentLinesStart;  // "<!--%document_lines_start%-->"
extern const QString kDocumentLinesEnd;    // "<!--%document_lines_end%-->"

// One checked file: its report record and its list row, in list order.
struct ReportLine {
    TWordStatsReport record;
    TLisItemRecord values;
};

void ReplaceGlobalTags(QString& report, const ReportSettings& rs);
// File names and paths are HTML-escaped where they are inserted.
void ReplaceFileTags(QString& s, const TWordStatsReport& stats, const TLisItemRecord& values,
                     const ReportSettings& rs);
void ReplaceTotalsTags(QString& report, const TTotals& totals, const ReportSettings& rs);

// The first start marker and the first end marker after it (positions of their first
// characters); false when there is no such pair.
bool FindDocumentLinesBlock(const QString& text, qsizetype& start, qsizetype& end);

// The block between the first start marker and the first end marker after it is repeated
// once per line; both markers go. Without such a pair (no marker, one alone, or the end
// before the start) the text stays whole and document tags stay literal. Totals and then
// global tags are replaced over the whole result.
QString FillReportTemplate(const QString& templateText, const QVector<ReportLine>& lines, const TTotals& totals,
                           const ReportSettings& rs);

// The tags of each set, in replacement order (for the tag help and its check).
QStringList GlobalTagNames();
QStringList DocumentTagNames();
QStringList TotalsTagNames();

} // namespace tw
