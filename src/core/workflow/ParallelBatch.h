// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A batch of files read and counted on several threads, for faces that need no window between
// files (the CLI). What comes out is exactly what the same files give one after another: each
// thread reads and counts a file with its own copy of the batch context and its own counter,
// and the calling thread takes the results strictly in list order: it shows the file's messages,
// answers its questions, merges its word and sentence tallies into GlobalStatistics, carries
// OfficeCounts forward and adds its row. Only a bounded window of files is in flight, so memory
// stays bounded whatever the list's length. While text is exported, each file's text joins
// ctx.ExportedText in list order.
//
// The host is only ever called on the calling thread. Servers a thread starts through its
// context copy (conversionServer, closeServersHook) are handed to the session's context, so
// the files of the batch share them and the batch's CloseServers ends them.
//
// A window runs it on a worker thread: its host then carries progress and questions over to
// the interface thread, and its Cancel button calls session.RequestCancel().

#include "workflow/Pipeline.h"

#include <QStringList>
#include <functional>

namespace tw {

class ParallelBatch {
public:
    // jobs < 2 (and batches that serve automation or process metadata) run the
    // files one after another through AnalysisSession::runFiles, the loop of every batch.
    ParallelBatch(AnalysisSession& session, int jobs);

    // A file that fails: by default the batch goes on to the next one (fileDone reports it).
    FailedFileRule failedFile = FailedFileRule::GoOn;

    // Called on the calling thread in list order: before a file's messages and questions, and
    // after its row was added (or not).
    std::function<void(int index, const QString& path)> fileStarting;
    std::function<void(const BatchFileReport&)> fileDone;

    // The batch protocol: controls locked, the files, totals refreshed, servers closed,
    // controls unlocked. A failed file is handled by failedFile. session.RequestCancel() (also
    // from a signal handler) stops it: the file being read gets no row, the rows of the files
    // before it stay. A cancel requested before run() stops it before the first file.
    BatchResult run(const QStringList& files);

    int jobs() const { return m_jobs; }

private:
    BatchLoopSettings loopSettings() const;
    BatchResult runParallel(const QStringList& files);

    AnalysisSession& m_session;
    int m_jobs;
};

} // namespace tw
