#pragma once
// One file from its path to a list row: extraction, counting, the space correction.

#include "counting/ListItem.h"
#include "counting/Statistics.h"
#include "counting/TextCounter.h"
#include "workflow/BatchContext.h"

#include <QVector>

namespace tw {

enum class ProcessOutcome {
    Added,      // a row was added (or OLEStats filled)
    Skipped,    // unknown format skipped by the user: no row
    Cancelled,  // cancel requested: no row
    Failed,     // counting failed (error text in lastError): no row
};

// The analysis state one face works on: rows, their copy before a refresh, merged statistics.
class AnalysisSession {
public:
    AnalysisSession();

    BatchContext ctx;
    TStatistics GlobalStatistics;
    QVector<TListRecord> ListRecords;
    QVector<TListRecord> OldListRecords;
    TListRecord OLEStats;
    QString lastError;

    // Analyses file (or, without getFromFile, reuses row index of OldListRecords) into a row.
    ProcessOutcome ProcessFile(const QString& file, bool getFromFile, int index);

    // Builds the row (or OLEStats) for a statistics record with the current rate rules.
    void SetItemValues(const QString& path, const TWordStats& stats, bool isChecked);

    // Counting with this session's options and statistics, for callers other than ProcessFile.
    CountResult Count(QString& text, TWordStats& stats, bool exportMode = false);

private:
    CountContext m_countCtx;
    TextCounter m_counter;
};

} // namespace tw
