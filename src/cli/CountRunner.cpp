// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountRunner.h"

#include "CliHost.h"
#include "workflow/ListItem.h"
#include "counting/Pricing.h"
#include "workflow/ParallelBatch.h"

#include <memory>
#include <unistd.h>

namespace tw::cli {

namespace {

// Rating by the word processor's own word count prices 0 where there is none: said, not hidden.
QString msWordsWarning(const TListRecord& row, const Options& o)
{
    // Only the ms-words rating is checked, and only for a file that has words of its own; an empty
    // file priced 0 needs no note.
    if (o.itemIndex(opt::ComboRatingType) != RateMSWords || row.count(ColWords) == 0)
        return QString();
    // No word-processor count column is shown for this row, so its file type carries no stored
    // count.
    if (!row.showsNumber(ColMSWords))
        return QStringLiteral("not a word-processor document: --rating-type ms-words prices it 0");
    // The column is shown but holds 0: the document is of the right kind but stores no count.
    if (row.count(ColMSWords) == 0)
        return QStringLiteral("the document stores no word count (LibreOffice and other programs may not write one): "
                              "--rating-type ms-words prices it 0");
    return QString();
}

} // namespace

// Each entry gets a FileResult up front with row -1, so entries with a problem and files the batch
// never reaches still appear in entry order; the batch callbacks then fill in rows as files
// finish. The host lives on this stack frame, so it is installed in session.ctx only for the run
// and removed before returning.
CountRun RunCount(AnalysisSession& session, const CountRequest& request, const CountInputs& inputs, QTextStream& err)
{
    CountRun run;
    const QVector<InputEntry>& entries = inputs.entries();
    const QStringList files = inputs.files();
    const QVector<int> entryOf = inputs.entryOfFile();
    run.toCount = int(files.size());
    for (const InputEntry& e : entries)
        run.files.push_back({e.shown == StandardInputName() ? e.shown : e.path, -1, e.problem, {}, nullptr});

    CliHost host(err);
    host.unknownSkip = request.unknownSkip;
    host.unknownFormat = request.unknownFormat;
    host.quiet = request.quiet;
    host.cancelled = session.ctx.cancel;
    session.ctx.host = &host;

    std::unique_ptr<ProgressBar> bar;
    // The bar appears when --progress is given or stderr is a terminal, but never under --quiet.
    if (!request.quiet && (request.progress || isatty(STDERR_FILENO))) {
        bar = std::make_unique<ProgressBar>(err, ProgressBar::TerminalColumns(STDERR_FILENO));
        host.bar = bar.get();
        bar->setTotal(run.toCount);
    }

    int reported = 0;  // entries before this one were reported or counted
    // Says the problems of entries before end in entry order, so they interleave with the files
    // being counted. Example: entries 0 (missing), 1, 2 (missing), 3: when entry 1's file starts,
    // entry 0 is said; when entry 3's file starts, entry 2 is said.
    auto reportProblemsUpTo = [&](int end) {
        for (; reported < end; ++reported) {
            const InputEntry& e = entries.at(reported);
            if (e.problem.isEmpty())
                continue;
            host.currentFile = e.shown;
            host.say(e.problem);
            ++run.failures;
        }
    };
    // The host's error count at the start of the current file, so fileDone can tell whether this
    // file raised errors.
    int errorsBefore = 0;
    int done = 0;
    ParallelBatch batch(session, request.jobs);
    batch.fileStarting = [&](int index, const QString&) {
        // entryOf maps the batch's file index to its entry; one entry (a folder) can give several
        // files.
        reportProblemsUpTo(entryOf.at(index));
        host.currentFile = entries.at(entryOf.at(index)).shown;
        host.fileProblem.clear();
        errorsBefore = host.errorCount;
    };
    batch.fileDone = [&](const BatchFileReport& r) {
        const int entry = entryOf.at(r.index);
        // This entry and those before it count as handled, so their problems are not said again.
        reported = entry + 1;
        FileResult& result = run.files[entry];
        if (r.outcome == ProcessOutcome::Failed) {
            host.ReportError(r.error, QString());
            ++run.failures;
        } else if (r.outcome == ProcessOutcome::Added && (r.extractionFailed || host.errorCount > errorsBefore)) {
            // The text could not be read: zero counts are not the file's.
            session.ListRecords.removeLast();
            // When nothing was said during the file, a generic message with the reason is given,
            // so each failure is told once.
            if (host.errorCount == errorsBefore)
                host.ReportError(QStringLiteral("cannot read the text of this file"), r.failureReason);
            ++run.failures;
        } else if (r.outcome == ProcessOutcome::Added) {
            result.row = int(session.ListRecords.size()) - 1;
            result.sentences = r.sentences;
            result.parts = r.parts;
            TListRecord& row = session.ListRecords.last();
            // The row of standard input names it rather than the path of its copy.
            if (entries.at(entry).shown == StandardInputName()) {
                row.setText(ColFilePath, StandardInputName());
                row.setText(ColFileName, StandardInputName());
            }
            const QString warning = msWordsWarning(row, session.ctx.options);
            if (!warning.isEmpty())
                host.say(warning);
        }
        // A file without a row takes the host's last problem for it, or "not counted".
        if (result.row < 0)
            result.error = host.fileProblem.isEmpty() ? QStringLiteral("not counted") : host.fileProblem;
        if (bar)
            bar->setDone(++done);
    };
    const BatchResult batchResult = batch.run(files);
    run.cancelled = batchResult.cancelled || session.cancelRequested();
    // After a cancel, entries not reached stay unreported and keep an empty error, which the JSON
    // writer shows as cancelled.
    if (!run.cancelled)
        reportProblemsUpTo(int(entries.size()));
    host.endProgress();
    host.bar = nullptr;
    session.ctx.host = nullptr;
    // Rows in the session after the removals above.
    run.counted = int(session.ListRecords.size());
    return run;
}

} // namespace tw::cli
