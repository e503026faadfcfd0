// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of an analysis read as a count reads them, on a session of their own (so the
// list's rows and statistics stay as they are), each file's sentences kept for the analysis.

#include "TranslationAnalysis.h"
#include "batch/Host.h"
#include "settings/Options.h"

#include <QStringList>
#include <atomic>

namespace tw {

struct AnalysisBatch {
    QVector<AnalysisFile> files;  // the files read, in order, named by their paths
    QStringList failed;           // "PATH: reason" of the files that could not be read
    bool cancelled = false;
};

// host (may be null) sees progress, questions and errors, never rows or totals; cancel (may be
// null) stops the batch after the file being read.
AnalysisBatch ReadForAnalysis(const Options& options, const QStringList& files, IHost* host,
                              const std::atomic_bool* cancel, int jobs);

}  // namespace tw
