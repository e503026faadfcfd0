// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One file from its path to its counts: the text read (or taken through custom blocks), saved
// for the user when asked, counted. The part of the pipeline that needs no file list, so that
// a session and the threads of a parallel batch run the same steps.

#include "counting/Statistics.h"
#include "counting/TextCounter.h"
#include "batch/BatchContext.h"

#include <QStringList>
#include <utility>
#include <memory>

namespace tw {

enum class ProcessOutcome {
    Added,         // a row was added (or OLEStats filled); for FileCounter: the counts are ready
    Skipped,       // unknown format skipped by the user: no row
    Cancelled,     // cancel requested: no row
    Failed,        // counting failed (error text in lastError): no row
    Exported,      // export of extracted text: the text went to ctx.ExportedText
    ExportFailed,  // export of extracted text and the extraction failed: nothing appended
};

// Progress through the host, shown only while files are analysed and no client is served.
void DoBatchProgress(const BatchContext& ctx, const QString& message, qint64 position, qint64 maximum);

class FileCounter {
public:
    // Counted texts are merged into globalStatistics; with null, their tallies are kept for
    // takeTallies instead.
    explicit FileCounter(TStatistics* globalStatistics);
    FileCounter(const FileCounter&) = delete;
    FileCounter& operator=(const FileCounter&) = delete;

    // Counting with ctx's options, cancel flag, host and OfficeCounts.
    CountResult Count(BatchContext& ctx, QString& text, TWordStats& stats, bool exportMode = false);
    // The same for a text file read in pieces.
    CountResult Count(BatchContext& ctx, TextFileReader& text, TWordStats& stats);

    // Reads and counts file into stats. Failed sets error. counted() tells whether a text was
    // counted (only then do the MS fields come from OfficeCounts).
    ProcessOutcome ReadFile(const QString& file, BatchContext& ctx, TWordStats& stats, QString* error);
    bool counted() const { return m_counted; }
    // With ctx.CountParts: the last file's counts part by part (they add up to its row's);
    // null otherwise.
    std::shared_ptr<const TextPartCounts> parts() const { return m_parts; }

    // The tallies of the last counted text when they are kept (empty otherwise).
    void takeTallies(FrequencyTable& words, FrequencyTable& sentences) { m_counter.takeTallies(words, sentences); }
    // The sentences of the last file read, in its own case, when ctx.CollectSentences was set.
    QStringList takeSentences() { return std::exchange(m_sentences, QStringList()); }

private:
    CountOptions prepare(BatchContext& ctx);
    void countChanged(BatchContext& ctx, CountResult r, const CountOptions& o);

    CountContext m_countCtx;
    TextCounter m_counter;
    bool m_counted = false;
    QStringList m_sentences;
    std::shared_ptr<TextPartCounts> m_parts;
};

} // namespace tw
