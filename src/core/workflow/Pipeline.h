// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis workflow every face drives: one file from its path to a list row, the batch
// protocol around it, the commands that add, refresh and remove rows, the totals, and the two
// automation methods. The face supplies options (ctx.options), a host and the view's state.

#include "counting/Statistics.h"
#include "counting/TextCounter.h"
#include "batch/BatchContext.h"
#include "workflow/CommandStates.h"
#include "workflow/FileCounter.h"
#include "workflow/FileList.h"
#include "workflow/PathList.h"
#include "workflow/Totals.h"

#include <QHash>
#include <QVector>
#include <atomic>
#include <functional>

namespace tw {

struct BatchResult {
    int processed = 0;       // files the loop reached
    int added = 0;           // rows added
    bool cancelled = false;  // the loop stopped on a cancel request
    bool failed = false;     // an error ended the loop (error says which)
    QString error;
};

struct AnalyzeResult {
    bool ran = false;
    qint64 elapsedMs = 0;
    QString message;  // "Analysis completed in ... ms!"
    BatchResult batch;
};

struct PasteResult {
    bool added = false;
    QString path;   // the file the text was saved to
    QString error;  // why nothing was added (empty: nothing to paste)
};

enum class CheckCommand { All, None, Inverse, Selected };

// What a file that fails (an error while reading or counting it, not an extraction failure:
// such a file gets its row) does to its batch. The desktop's commands end the batch there; a
// face that reports each file on its own may go on.
enum class FailedFileRule { EndBatch, GoOn };

struct BatchFileReport {
    int index = 0;  // in the list of files of the batch
    QString path;
    ProcessOutcome outcome = ProcessOutcome::Added;
    bool extractionFailed = false;  // the extraction of this file failed (ctx.ExtractionFailed)
    QString failureReason;          // ctx.ExtractionFailureReason of this file
    QString error;                  // Failed: why
    QStringList sentences;          // with ctx.CollectSentences: the sentences counted in it
    // With ctx.CountParts, a file that got its row: its counts part by part.
    std::shared_ptr<const TextPartCounts> parts;
};

// How one batch loop runs and whom it tells about each file (on the thread that runs it).
struct BatchLoopSettings {
    FailedFileRule failedFile = FailedFileRule::EndBatch;
    // Before a file's messages and questions, and after its row was added (or not).
    std::function<void(int index, const QString& path)> fileStarting;
    std::function<void(const BatchFileReport&)> fileDone;
};

// The analysis state one face works on: rows, their copy before a refresh, merged statistics.
class AnalysisSession {
public:
    AnalysisSession();
    AnalysisSession(const AnalysisSession&) = delete;
    AnalysisSession& operator=(const AnalysisSession&) = delete;

    BatchContext ctx;
    TStatistics GlobalStatistics;
    FileList List;
    TListRecord OLEStats;    // the last file analysed through the automation interface
    TotalsDisplay Totals;    // as RefreshOveralStats last computed them
    QString lastError;
    bool ControlsLocked = false;
    // What a failed file does to the batches of the commands below (RunBatch, Refresh, the
    // adding commands): the desktop's rule ends the batch there.
    FailedFileRule failedFileRule = FailedFileRule::EndBatch;
    // The weighted words of the last translation analysis by file path: rows of those files,
    // also rows made later by a refresh, carry them for the rating type "Weighted words".
    QHash<QString, double> WeightedWords;

    // The list model's arrays under their usual names.
    QVector<TListRecord>& ListRecords = List.ListRecords;
    QVector<TListRecord>& OldListRecords = List.OldListRecords;

    // Cancel: safe from any thread and from a signal handler.
    void RequestCancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }
    // A command that runs its own batch starts with no cancel pending.
    void ClearCancel() { m_cancel.store(false, std::memory_order_relaxed); }

    // --- One file -------------------------------------------------------------------------
    // Analyses file (or, without getFromFile, reuses row index of OldListRecords) into a row
    // that is checked when getFromFile. isOle is accepted and ignored (ctx.OleProcessing rules).
    ProcessOutcome ProcessFile(const QString& file, bool getFromFile, int index, bool isOle = false);
    // A new row (or OLEStats while serving automation) with the current rate rules.
    void SetItemValues(const QString& path, const TWordStats& stats, bool isChecked);
    // Counting with this session's options and statistics.
    CountResult Count(QString& text, TWordStats& stats, bool exportMode = false);

    // --- Batches ---------------------------------------------------------------------------
    // The batch protocol over files: flags cleared, controls locked, progress, one ProcessFile
    // each, cancel checked between files, totals refreshed and servers closed, unlocked always.
    BatchResult RunBatch(const QStringList& files);
    // The loop of every batch that reads its files one after another (ParallelBatch has the
    // one that reads them on several threads): progress, one ProcessFile each, cancel checked
    // between files, a failed file handled by the rule, then totals refreshed and servers
    // closed. The caller locks the controls. oldRows (a refresh): file k rebuilds row
    // oldRows[k] of OldListRecords, keeping its checked state and rate.
    BatchResult runFiles(const QStringList& files, const BatchLoopSettings& loop, const QVector<int>* oldRows = nullptr);
    BatchResult Refresh();        // "Refresh": checked rows read again, the others rebuilt
    AnalyzeResult Analyze();      // "Analyze": a refresh with repetition and statistics on
    // "Analysis" of the custom text analysis: a refresh that counts only what the blocks keep.
    BatchResult CustomAnalysis(const CustomBlockSettings& blocks);
    void CloseServers();
    void SetControlEnable(bool value);
    // Progress through the host, shown only while files are analysed and no client is served.
    void DoProgress(const QString& message, qint64 position, qint64 maximum);

    // --- Adding and removing ---------------------------------------------------------------
    BatchResult AddFiles(const QStringList& files);           // "Add": listed paths (any case) skipped
    BatchResult AddFolder(const QString& folder);             // "Add folder"
    BatchResult AddDroppedFiles(const QStringList& paths);    // dropped files and folders
    BatchResult PasteFiles(const QStringList& paths);         // a file list from the clipboard
    PasteResult PasteText(const QString& text, bool fromWeb); // text from the clipboard or a page
    int RemoveFiles(const QVector<int>& selected);            // "Remove": the row to select after
    void RemoveAll();                                         // "Remove all"

    // --- Check states, sorting, rates, names -------------------------------------------------
    void ApplyCheckCommand(CheckCommand command, const QVector<int>& selected = {});
    // The user changed check boxes in the view; true when the totals changed.
    bool UserCheckStatesChanged(const QVector<bool>& viewStates);
    // Row texts changed or rows went: the merged statistics no longer match (unless locked).
    void ListTextChanged();
    void ListColumnClick(int column);                 // sorts and stores List.Tag
    void ChangeRate(double rate);                     // the rate edit: every row
    void ChangeRateOfRows(double rate, const QVector<int>& rows);  // "Change rate"
    void LineSettingsChanged();                       // line or page settings
    // A translation analysis gave these weighted words: the rows take them, totals follow.
    void SetWeightedWords(const QHash<QString, double>& byPath);
    bool RenameFile(int index, const QString& newBaseName, QString* details = nullptr);

    // --- Totals and frequency lists ---------------------------------------------------------
    const TotalsDisplay& RefreshOveralStats();
    void ClearStatistics();          // GlobalStatistics emptied (frequency views too)
    // "Show words" / "Show sentences": the checked files counted again when the list is
    // empty; true when a refresh ran. ctx.options keep BoxAnalyzeSentencesRepetitions
    // checked after "Show words".
    bool ShowWordStats();
    bool ShowSentenceStats();
    // A check box set by a command, with the reactions that belong to it.
    void setCheck(const char* control, bool value);

    // The facts the command states depend on; the view supplies what only it knows.
    UiFacts uiFacts(int selectedCount, bool clipboardHasContent = false, bool wordViewVisible = false,
                    bool sentenceViewVisible = false) const;

    // --- Automation -----------------------------------------------------------------------
    // One file into OLEStats without dialogs or progress; failures go to the log file.
    void AnalyzeFile(const QString& file);
    // Column index of OLEStats; "N/A" outside 0..23.
    QString GetFileStatistic(int index) const;

private:
    void resetBatchFlags();
    BatchFileReport processListFile(int k, const QString& file, const QVector<int>* oldRows);
    bool autoAnalyze() const;

    std::atomic_bool m_cancel{false};
    int m_rateSourceRow = -1;  // while a refresh rebuilds a row: the old row whose rate it keeps
    FileCounter m_files;
};

// Locks the controls for a batch and unlocks them however it ends.
class BatchLock {
public:
    explicit BatchLock(AnalysisSession& s) : m_s(s) { m_s.SetControlEnable(false); }
    ~BatchLock() { m_s.SetControlEnable(true); }
    BatchLock(const BatchLock&) = delete;
    BatchLock& operator=(const BatchLock&) = delete;

private:
    AnalysisSession& m_s;
};

} // namespace tw
