// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running "count": the expanded files through one batch, with the host on stderr, the
// progress bar, and each file's outcome kept for the writers.

#include "CountInputs.h"
#include "CountRequest.h"
#include "counting/TextParts.h"

#include <QTextStream>
#include <memory>

namespace tw {
class AnalysisSession;
}

namespace tw::cli {

struct FileResult {
    QString path;   // as the entry shows it
    int row = -1;   // index of its row in ListRecords when it was counted
    QString error;  // why it was not counted; empty for a file the run did not reach
    QStringList sentences;  // with ctx.CollectSentences, of a counted file
    std::shared_ptr<const TextPartCounts> parts;  // counted part by part (--parts)
};

struct CountRun {
    QVector<FileResult> files;  // every entry, in order
    int toCount = 0;            // files the batch was given
    int counted = 0;            // rows added
    int failures = 0;           // entries with a problem and files that failed
    bool cancelled = false;
};

// Counts the files of inputs into session (whose options are set); messages go to err.
CountRun RunCount(AnalysisSession& session, const CountRequest& request, const CountInputs& inputs, QTextStream& err);

} // namespace tw::cli
