// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the file list to a written report: each checked row read back into a report record,
// the totals accumulated over them, the template filled and the result saved.

#include "settings/Paths.h"
#include "ReportSettings.h"
#include "ReportTags.h"
#include "counting/Records.h"
#include "counting/Statistics.h"

#include <QString>
#include <QVector>

namespace tw {

class Options;

extern const QString kErrorGeneratingReport;  // "Error generating report!"

// One row's report record. Columns that show "N/A" give -1 (unique words and sentences each
// by their own column, the six word-processor fields all by column 11). False, with the
// offending column named in error, when a numeric column does not parse. weightedWords: the
// row's, which no column shows (the rating type "Weighted words" prices them).
bool BuildReportRecord(const TLisItemRecord& row, const PricingOptions& pricing, TWordStatsReport& record,
                       QString* error = nullptr, double weightedWords = 0);

struct ReportInput {
    QVector<ReportLine> lines;  // checked rows, in list order
    TTotals totals;
};

// Records of the checked rows and their totals; unique words and sentences of the totals are
// the sizes of the merged frequency lists. Word-processor fields of -1 add nothing.
bool CollectReportInput(const QVector<TListRecord>& rows, const TStatistics& global, const PricingOptions& pricing,
                        ReportInput& input, QString* error = nullptr);
// The same with the sizes of the frequency lists given, for work done away from them.
bool CollectReportInput(const QVector<TListRecord>& rows, qsizetype uniqueWords, qsizetype uniqueSentences,
                        const PricingOptions& pricing, ReportInput& input, QString* error = nullptr);

// The report's settings as the main window shows them now: options plus the totals panel.
ReportSettings CurrentReportSettings(const Options& o, const QVector<TListRecord>& rows, const TStatistics& global);

struct ReportResult {
    enum class Status {
        Written,  // html holds the report, saved to the output file
        NoRows,   // empty list: nothing generated, nothing written
        Failed,   // pendingText / details say why; the output file is not written
    };
    Status status = Status::NoRows;
    QString html;
    QString pendingText;
    QString details;
};

// The whole generation. An empty template means the built-in default template.
ReportResult GenerateReport(const QVector<TListRecord>& rows, const TStatistics& global, const ReportSettings& rs,
                            const QString& templateText, const QString& outputFile = Paths::reportFilePath());
// The same with the sizes of the frequency lists given: the rows are a copy and the lists
// stay where they are, so a face may generate on another thread.
ReportResult GenerateReport(const QVector<TListRecord>& rows, qsizetype uniqueWords, qsizetype uniqueSentences,
                            const ReportSettings& rs, const QString& templateText,
                            const QString& outputFile = Paths::reportFilePath());

} // namespace tw
