// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountCommand.h"

#include "CountInputs.h"
#include "CountRequest.h"
#include "CountRunner.h"
#include "CountWriters.h"
#include "InterruptGuard.h"
#include "workflow/Pipeline.h"

namespace tw::cli {

namespace {

// The totals panel; with no row at all it reads as for rows none of which is checked (0 files,
// 0.00 EUR), not "N/A": a run that counted nothing has counted 0 files.
TotalsDisplay totalsOf(const AnalysisSession& session, const PricingOptions& pricing)
{
    // A single default-constructed record, built once and shared; it is used only when the session
    // has no rows at all.
    static const QVector<TListRecord> noneChecked(1);
    return RefreshOveralStats(session.ListRecords.isEmpty() ? noneChecked : session.ListRecords,
                              session.GlobalStatistics, pricing);
}

} // namespace

int CountCommand::run(const QStringList& args)
{
    CountRequest request;
    // A value of 0 or more means parsing has already settled the run and the value is its exit
    // code; a negative value means go on.
    const int parsed = ParseCountRequest(args, request, m_out, m_err);
    if (parsed >= 0)
        return parsed;
    // Kept alive until run returns, so it is in force for the counting, the output and the written
    // files.
    const DefaultLocale locale(request.locale);
    // Weighted words only draws a warning here; the count still runs and prices its amounts at 0.
    if (request.options.itemIndex(opt::ComboRatingType) == RateWeightedWords)
        m_err << "tallywise-cli count: the rating type weighted-words prices the words of a translation analysis, "
                 "which count does not make: the amounts are 0 (see 'tallywise-cli help analyze')\n";

    AnalysisSession session;
    session.ctx.options = request.options;
    session.ctx.CountParts = request.parts;
    // This must come after the options are copied, because apply sets BoxAutoAnalyzeFiles in
    // ctx.options and the copy would overwrite it.
    request.blocks.apply(session.ctx);

    // Ctrl+C from here on cancels: while folders are searched, and while files are counted.
    InterruptGuard interrupt(session);
    CountInputs inputs;
    inputs.standardInputSuffix = StandardInputSuffix(request);
    const int failed = ExpandForRun(inputs, request.paths, session.ctx, m_in, interrupt, QStringLiteral("count"), m_err);
    // The same convention as for parsing: a value of 0 or more ends the command with that code,
    // before anything is counted.
    if (failed >= 0)
        return failed;
    const CountRun run = RunCount(session, request, inputs, m_err);
    // Either the runner or the guard may be the one that saw the interrupt, so both are checked.
    const bool cancelled = run.cancelled || interrupt.interrupted();
    if (cancelled) {
        m_err << "tallywise-cli: cancelled after " << run.counted << " of " << run.toCount
              << " files; the totals are those of the " << run.counted << " files counted, no output files written\n";
        m_err.flush();
    }

    const PricingOptions pricing = PricingOptions::fromOptions(session.ctx.options);
    // The rows and totals are written even after a cancel; they then cover only the files counted
    // before it.
    const CountOutput output{session.ListRecords, run,          totalsOf(session, pricing), pricing,
                             request.showPaths,   request.parts};
    switch (request.format) {
    case OutputFormat::Table: WriteTable(m_out, output); break;
    case OutputFormat::Csv: WriteCsv(m_out, output); break;
    case OutputFormat::Json: WriteJson(m_out, output); break;
    }
    m_out.flush();
    // 130 is the usual shell exit code after Ctrl+C (128 plus SIGINT's 2). No reports or lists are
    // written after a cancel.
    if (cancelled)
        return 130;
    int failures = run.failures;
    // Each writer that fails adds one failure, and the list writer is still tried when the report
    // writer has failed.
    if (!request.reports.write(session, request.encoding, request.quiet, m_err))
        ++failures;
    if (!request.lists.write(request.parser, session, request.encoding, m_err))
        ++failures;
    // When nothing was counted the exit code is 1 even if no file failed, for example when the
    // folders given are empty.
    if (run.counted == 0) {
        m_err << "tallywise-cli count: no file was counted\n";
        return 1;
    }
    return failures ? 1 : 0;
}

} // namespace tw::cli
