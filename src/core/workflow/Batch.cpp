// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// AnalysisSession: the batch protocol and the commands built on it.
#include "Pipeline.h"

#include "io/TextFile.h"
#include "settings/Paths.h"
#include "workflow/Progress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <new>

namespace tw {

namespace {

// Options forced for the length of a command and put back in the same order afterwards.
class ForcedChecks {
public:
    // All prior states are recorded before any box is set, so reactions fired while forcing
    // (TextStatistics checking SentencesRepetitions) do not change what gets restored.
    ForcedChecks(AnalysisSession& s, std::initializer_list<const char*> controls) : m_s(s)
    {
        for (const char* c : controls)
            m_saved.push_back({c, s.ctx.options.checked(c)});
        for (const auto& e : m_saved)
            s.setCheck(e.first, true);
    }
    // Restores through setCheck, so reactions run again; a box checked only by a reaction is not
    // in the list and stays checked.
    ~ForcedChecks()
    {
        for (const auto& e : m_saved)
            m_s.setCheck(e.first, e.second);
    }

private:
    AnalysisSession& m_s;
    QVector<std::pair<const char*, bool>> m_saved;
};

} // namespace

// ControlsLocked is the inverse of value; drops and pastes test it and do nothing while it is set.
void AnalysisSession::SetControlEnable(bool value)
{
    ControlsLocked = !value;
    if (ctx.host)
        ctx.host->SetControlEnable(value);
}

void AnalysisSession::resetBatchFlags()
{
    ctx.LastFileFormatResult = {};
    // Clears a cancel request left over from an earlier run, so the new loop does not stop at
    // once.
    m_cancel.store(false, std::memory_order_relaxed);
    ctx.ExportingText = false;
}

void AnalysisSession::CloseServers()
{
    DoProgress(kClosingServersText, 1, 1);
    // The hook is moved out and cleared before it runs, so it runs at most once even if it throws
    // or CloseServers is entered again.
    if (ctx.closeServersHook) {
        const auto hook = std::move(ctx.closeServersHook);
        ctx.closeServersHook = nullptr;
        try {
            hook(ctx);
        } catch (...) {
            // Ending a server may fail harmlessly (it may be gone already).
        }
    }
    // The conversion server is released whether or not a hook ran or threw.
    ctx.conversionServer.reset();
}

// Runs the files in order, counting processed files and added rows. It stops on a cancel request,
// on a cancelled file, or on a failed file when the rule is EndBatch. Statistics are refreshed and
// servers closed on every exit, after an exception too.
BatchResult AnalysisSession::runFiles(const QStringList& files, const BatchLoopSettings& loop,
                                      const QVector<int>* oldRows)
{
    BatchResult result;
    const qint64 count = files.size();
    // Progress counts in hundredths of a file: with 3 files the total is 300, and after the second
    // file the position is 200.
    DoProgress(kProcessingFilesText, 0, count * 100);
    try {
        for (int k = 0; k < count && !cancelRequested(); ++k) {
            if (loop.fileStarting)
                loop.fileStarting(k, files.at(k));
            const int rowsBefore = List.size();
            const BatchFileReport report = processListFile(k, files.at(k), oldRows);
            ++result.processed;
            // Added rows are measured by the list's growth, so a file that yields several rows
            // counts each of them.
            result.added += List.size() - rowsBefore;
            // A cancelled file is counted as processed but is not passed to fileDone.
            if (report.outcome == ProcessOutcome::Cancelled)
                break;
            if (loop.fileDone)
                loop.fileDone(report);
            // Under any other rule a failed file is reported through fileDone and the loop goes
            // on.
            if (report.outcome == ProcessOutcome::Failed && loop.failedFile == FailedFileRule::EndBatch) {
                result.failed = true;
                result.error = report.error;
                break;
            }
            DoProgress(kProcessingFilesText, qint64(k + 1) * 100, count * 100);
            if (ctx.host)
                ctx.host->DoProcessMessages();
        }
    } catch (...) {
        // Anything else that goes wrong (the host, the progress) ends the batch.
        result.failed = true;
        result.error = ExceptionText(std::current_exception());
    }
    result.cancelled = cancelRequested();
    // The error is shown through the host only when OleProcessing is off.
    if (result.failed && ctx.host && !ctx.OleProcessing)
        ctx.host->ReportError(result.error, result.error);
    RefreshOveralStats();
    CloseServers();
    return result;
}

BatchFileReport AnalysisSession::processListFile(int k, const QString& file, const QVector<int>* oldRows)
{
    BatchFileReport report;
    report.index = k;
    report.path = file;
    // The flag is cleared so the report describes this file alone; at the end it is ORed with the
    // earlier value, so the session flag stays set once any file has failed.
    const bool failedBefore = ctx.ExtractionFailed;
    ctx.ExtractionFailed = false;
    try {
        if (oldRows) {
            // A rebuilt row keeps its own rate, even when an earlier row was skipped.
            const int old = oldRows->at(k);
            m_rateSourceRow = old;
            // On a rebuild the old row's checked state and index are passed on, so the row keeps
            // both.
            report.outcome = ProcessFile(file, List.OldListRecords.at(old).Checked, old);
        } else {
            report.outcome = ProcessFile(file, true, 0);
        }
    } catch (...) {
        report.outcome = ProcessOutcome::Failed;
        lastError = ExceptionText(std::current_exception());
    }
    // Reset on every path, so a later file without oldRows does not pick up a stale rate row.
    m_rateSourceRow = -1;
    if (report.outcome == ProcessOutcome::Failed)
        report.error = lastError;
    // Sentences are taken on every outcome, so they never carry over to the next file; parts are
    // kept only for newly added files.
    report.sentences = m_files.takeSentences();
    if (report.outcome == ProcessOutcome::Added && !oldRows)
        report.parts = m_files.parts();
    report.extractionFailed = ctx.ExtractionFailed;
    report.failureReason = ctx.ExtractionFailureReason;
    ctx.ExtractionFailed = failedBefore || report.extractionFailed;
    return report;
}

BatchResult AnalysisSession::RunBatch(const QStringList& files)
{
    resetBatchFlags();
    BatchLock lock(*this);
    BatchLoopSettings loop;
    loop.failedFile = failedFileRule;
    return runFiles(files, loop);
}

// Re-runs every listed file: the current records become the old ones, the list and statistics are
// cleared, and each old path is processed with an index map pointing back at its old row. An empty
// list returns an empty result.
BatchResult AnalysisSession::Refresh()
{
    if (List.isEmpty())
        return {};
    ctx.LastFileFormatResult = {};
    BatchLock lock(*this);
    resetBatchFlags();
    ctx.ExtractionFailed = false;
    List.SaveOldListRecords();
    List.ListRecords.clear();
    if (ctx.host)
        ctx.host->RowsChanged();
    ClearStatistics();
    QStringList files;
    QVector<int> rows;
    // Order is preserved, so rows[k] equals k and the k-th file maps to its own old record.
    for (int k = 0; k < List.OldListRecords.size(); ++k) {
        files << List.OldListRecords.at(k).Values[ColFilePath];
        rows << k;
    }
    BatchLoopSettings loop;
    loop.failedFile = failedFileRule;
    return runFiles(files, loop, &rows);
}

AnalyzeResult AnalysisSession::Analyze()
{
    AnalyzeResult r;
    if (List.isEmpty())
        return r;
    {
        BatchLock lock(*this);
        // The forced boxes are restored when this block ends, before the notice is shown.
        ForcedChecks forced(*this, {"BoxAnalyzeSentencesRepetitions", "BoxAnalyzeTextStatistics", "BoxAutoAnalyzeFiles"});
        QElapsedTimer timer;
        timer.start();
        r.batch = Refresh();
        // The elapsed time covers only the refresh, not the notice that follows.
        r.elapsedMs = timer.elapsed();
    }
    r.ran = true;
    r.message = AnalysisCompletedText(r.elapsedMs);
    if (ctx.host)
        ctx.host->Notice(MessageKind::Information, r.message);
    return r;
}

BatchResult AnalysisSession::CustomAnalysis(const CustomBlockSettings& blocks)
{
    // Off is constructed before ForcedChecks, so it is destroyed after it: the forced box is
    // restored first, then custom analysis is switched off. customBlocks stays as set.
    struct Off {
        BatchContext& ctx;
        ~Off() { ctx.CustomAnalysisOn = false; }  // in force for this run only
    };
    ctx.customBlocks = blocks;
    ctx.CustomAnalysisOn = true;
    Off off{ctx};
    ForcedChecks forced(*this, {"BoxAutoAnalyzeFiles"});
    return Refresh();
}

BatchResult AnalysisSession::AddFiles(const QStringList& files)
{
    // Duplicates are found ignoring case through duplicateKey; files already listed are skipped
    // without notice.
    const QSet<QString> listed = List.pathKeys(DuplicateTest::IgnoreCase);
    QStringList todo;
    for (const QString& f : files)
        if (!listed.contains(duplicateKey(f, DuplicateTest::IgnoreCase)))
            todo << f;
    return RunBatch(todo);
}

BatchResult AnalysisSession::AddFolder(const QString& folder)
{
    ctx.LastFileFormatResult = {};
    QStringList found;
    QString error;
    // A failed search becomes a failed result carrying its error; an empty folder returns an empty
    // result with nothing run.
    if (!FindFiles(folder, ctx.options.checked(opt::BoxAddFoldersWithSubfolders), found, &error)) {
        BatchResult r;
        r.failed = true;
        r.error = error;
        return r;
    }
    if (found.isEmpty())
        return {};
    const QSet<QString> listed = List.pathKeys(DuplicateTest::Exact);
    QStringList todo;
    // With the Exact test the path itself is looked up among the keys, case included.
    for (const QString& f : found)
        if (!listed.contains(f))
            todo << f;
    return RunBatch(todo);
}

BatchResult AnalysisSession::AddDroppedFiles(const QStringList& paths)
{
    if (ControlsLocked)
        return {};  // a drop while a batch runs is discarded
    // Folders are expanded, with subfolders when that box is checked, and paths already listed are
    // dropped before the batch runs.
    const PreparedPaths p = PreparePathList(paths, List.pathKeys(DuplicateTest::Exact), DuplicateTest::Exact,
                                            ctx.options.checked(opt::BoxAddFoldersWithSubfolders));
    return RunBatch(p.files);
}

BatchResult AnalysisSession::PasteFiles(const QStringList& paths)
{
    if (ControlsLocked || paths.isEmpty())
        return {};
    const PreparedPaths p = PreparePathList(paths, List.pathKeys(DuplicateTest::IgnoreCase),
                                            DuplicateTest::IgnoreCase,
                                            ctx.options.checked(opt::BoxAddFoldersWithSubfolders));
    return RunBatch(p.files);
}

// Saves the clipboard or web text to a new file in the content temp folder, optionally counts it,
// and adds it as a row. Locked controls, text left empty after custom blocks, or any failure
// return without adding a row.
PasteResult AnalysisSession::PasteText(const QString& clipboardText, bool fromWeb)
{
    PasteResult result;
    if (ControlsLocked)
        return result;
    ctx.LastFileFormatResult = {};
    struct Finally {
        AnalysisSession& s;
        ~Finally() { s.RefreshOveralStats(); }
    };
    BatchLock lock(*this);
    // Constructed after the lock, so overall totals are refreshed on every return from here on,
    // the early ones included.
    Finally refreshTotals{*this};
    ctx.ExportingText = false;
    m_cancel.store(false, std::memory_order_relaxed);

    TWordStats stats;
    int usefullChars = 0;
    DoProgress(kGettingContentText, 0, 100);
    QString text = clipboardText;
    // Custom blocks are applied first; if they leave no text, nothing is saved.
    if (ctx.CustomAnalysisOn)
        ProcessCustomBlocks(text, usefullChars, ctx.customBlocks);
    if (text.isEmpty())
        return result;

    const QString folder = Paths::contentTmpFolder();
    if (!Paths::ensureFolder(folder, &result.error))
        return result;
    // The millisecond tick names the file; a name already taken moves on to the next tick.
    QElapsedTimer clock;
    clock.start();
    quint32 tick = quint32(clock.msecsSinceReference());
    const QString prefix = fromWeb ? QStringLiteral("Web ") : QStringLiteral("Clipboard ");
    QString path;
    // If "Clipboard 1234.txt" exists, the next candidate is "Clipboard 1235.txt"; the loop ends at
    // the first free name.
    do
        path = QDir(folder).filePath(prefix + QString::number(tick++) + QLatin1String(".txt"));
    while (QFile::exists(path));
    // A file left by a failed save is removed.
    if (!SaveWideStringToFile(text, path, &result.error)) {
        QFile::remove(path);
        return result;
    }
    result.path = path;

    // Holding the left Alt key skips counting, and the file is then added with empty statistics.
    if (autoAnalyze() && !(ctx.host && ctx.host->LeftAltIsPressed())) {
        DoProgress(kAnalysingContentText, 0, 100);
        const CountResult r = Count(text, stats);
        if (r == CountResult::OutOfMemory) {
            result.error = kNotEnoughMemoryText;
            if (ctx.host)
                ctx.host->ReportError(result.error, result.error);
            return result;
        }
        if (r == CountResult::Cancelled)
            return result;
        // Blanked block characters were counted as spaces; trailing-space removal may have
        // taken some of them away again, so the count stops at 0.
        stats.Spaces = stats.Spaces > usefullChars ? stats.Spaces - usefullChars : 0;
    }
    // The meta-file hook gets the saved path before the row is added.
    if (ctx.processMetaFile)
        ctx.processMetaFile(path);
    SetItemValues(path, stats, true);
    result.added = true;
    return result;
}

// Returns -1 when there is nothing to remove, otherwise the row index RemoveRows returns.
int AnalysisSession::RemoveFiles(const QVector<int>& selected)
{
    if (List.isEmpty() || selected.isEmpty())
        return -1;
    const int next = List.RemoveRows(selected);
    if (ctx.host)
        ctx.host->RowsChanged();
    ClearStatistics();
    RefreshOveralStats();
    ListTextChanged();
    return next;
}

void AnalysisSession::RemoveAll()
{
    if (List.isEmpty())
        return;
    List.Clear();
    if (ctx.host)
        ctx.host->RowsChanged();
    ClearStatistics();
    RefreshOveralStats();
    ListTextChanged();
}

void AnalysisSession::ApplyCheckCommand(CheckCommand command, const QVector<int>& selected)
{
    if (List.isEmpty())
        return;
    switch (command) {
    case CheckCommand::All: List.CheckAll(); break;
    case CheckCommand::None: List.CheckNone(); break;
    case CheckCommand::Inverse: List.CheckInverse(); break;
    case CheckCommand::Selected: List.CheckSelected(selected); break;
    }
    if (ctx.host)
        ctx.host->RowsChanged();
    RefreshOveralStats();
}

bool AnalysisSession::UserCheckStatesChanged(const QVector<bool>& viewStates)
{
    // Returns false when the view's check states need no totals update, leaving list and
    // statistics untouched.
    if (!List.NeedToUpdateOverallStats(viewStates))
        return false;
    List.UpdateListRecordsCheckedState(viewStates);
    if (!ControlsLocked)
        ClearStatistics();
    RefreshOveralStats();
    return true;
}

void AnalysisSession::ListTextChanged()
{
    if (!ControlsLocked)
        ClearStatistics();
}

void AnalysisSession::ListColumnClick(int column)
{
    // The new tag is derived from the stored tag and the clicked column, saved to the options, and
    // its direction decides the sort order.
    const int tag = FileList::ListColumnClick(ctx.options.tag(opt::List), column);
    ctx.options.set(QStringLiteral("List.Tag"), tag);
    List.SortList(column, !FileList::sortDescending(tag));
    if (ctx.host)
        ctx.host->RowsChanged();
}

// The rate is saved to the options and applied to every row, while ChangeRateOfRows applies it to
// the given rows only and does not save it.
void AnalysisSession::ChangeRate(double rate)
{
    ctx.options.set(QStringLiteral("EditRate.Value"), rate);
    List.SetRate(rate, PricingOptions::fromOptions(ctx.options));
    if (ctx.host)
        ctx.host->RowsChanged();
    ListTextChanged();
    RefreshOveralStats();
}

void AnalysisSession::ChangeRateOfRows(double rate, const QVector<int>& rows)
{
    List.SetRate(rate, PricingOptions::fromOptions(ctx.options), &rows);
    if (ctx.host)
        ctx.host->RowsChanged();
    ListTextChanged();
    RefreshOveralStats();
}

void AnalysisSession::LineSettingsChanged()
{
    List.UpdateListValues(PricingOptions::fromOptions(ctx.options));
    if (ctx.host)
        ctx.host->RowsChanged();
    RefreshOveralStats();  // the panel's lines and pages follow the same settings
}

void AnalysisSession::SetWeightedWords(const QHash<QString, double>& byPath)
{
    WeightedWords = byPath;
    // A row whose path has no entry gets 0.
    for (TListRecord& row : List.ListRecords)
        row.WeightedWords = WeightedWords.value(row.Values[ColFilePath], 0.0);
    RefreshOveralStats();
}

bool AnalysisSession::RenameFile(int index, const QString& newBaseName, QString* details)
{
    if (!List.RenameFile(index, newBaseName, details)) {
        // The pending error text is set for the host, and details come from the list's own rename.
        ctx.PendingErrorText = kFailedToRenameText;
        return false;
    }
    if (ctx.host)
        ctx.host->RowsChanged();
    return true;
}

void AnalysisSession::ClearStatistics()
{
    GlobalStatistics.Clear();
    if (ctx.host)
        ctx.host->StatisticsChanged();
}

// Returns early when the state is unchanged, so no reaction runs and the recursive call below
// ends.
void AnalysisSession::setCheck(const char* control, bool value)
{
    const bool old = ctx.options.checked(control);
    if (old == value)
        return;  // setting a box to the state it has runs no reaction
    ctx.options.set(QLatin1String(control), value);
    // Checking TextStatistics also checks SentencesRepetitions, while unchecking it leaves that
    // box alone; any change to case sensitivity clears the statistics.
    if (qstrcmp(control, "BoxAnalyzeTextStatistics") == 0 && value)
        setCheck("BoxAnalyzeSentencesRepetitions", true);
    else if (qstrcmp(control, "BoxCaseSensitiveStats") == 0)
        ClearStatistics();
}

// Returns false without work when word statistics already exist; otherwise it refreshes with the
// boxes forced and returns true whatever the refresh result.
bool AnalysisSession::ShowWordStats()
{
    if (!GlobalStatistics.StatWords().isEmpty())
        return false;
    // BoxAnalyzeSentencesRepetitions, checked by the reaction, stays checked.
    ForcedChecks forced(*this, {"BoxAutoAnalyzeFiles", "BoxAnalyzeTextStatistics"});
    Refresh();
    return true;
}

// Works like ShowWordStats for sentence statistics, and also forces SentencesRepetitions directly.
bool AnalysisSession::ShowSentenceStats()
{
    if (!GlobalStatistics.StatSentences().isEmpty())
        return false;
    ForcedChecks forced(*this, {"BoxAnalyzeSentencesRepetitions", "BoxAnalyzeTextStatistics", "BoxAutoAnalyzeFiles"});
    Refresh();
    return true;
}

UiFacts AnalysisSession::uiFacts(int selectedCount, bool clipboardHasContent, bool wordViewVisible,
                                 bool sentenceViewVisible) const
{
    UiFacts f;
    f.locked = ControlsLocked;
    f.rowCount = List.size();
    f.selectedCount = selectedCount;
    f.checkedCount = List.CheckedCount();
    f.wordViewEmpty = GlobalStatistics.StatWords().isEmpty();
    f.wordViewVisible = wordViewVisible;
    f.sentenceViewVisible = sentenceViewVisible;
    f.autoAnalyzeFiles = ctx.options.checked(opt::BoxAutoAnalyzeFiles);
    f.analyzeTextStatistics = ctx.options.checked(opt::BoxAnalyzeTextStatistics);
    f.clipboardHasContent = clipboardHasContent;
    f.fileCountText = Totals.FileCount;
    return f;
}

} // namespace tw
