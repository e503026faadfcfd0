// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the core asks of the face that runs it: progress, letting events run, locking the
// commands during a batch, questions, error reports and notices. The GUI answers with widgets,
// the CLI on a terminal, the automation path with nothing.

#include <QString>

namespace tw {

struct TotalsDisplay;

// Answers of the unknown-format question, as stored in LastFileFormatResult (0 = none yet).
enum class FileFormatAnswer : int { None = 0, ForThisFile = 1, ForAllFiles = 2, SkipFile = 3, SkipAllFiles = 4 };
// The format chosen with ForThisFile / ForAllFiles.
enum class FileFormatChoice : int { NormalText = 0, Html = 1, Xml = 2 };

struct FileFormatDecision {
    FileFormatAnswer answer = FileFormatAnswer::None;  // None = dialog closed without an answer
    FileFormatChoice format = FileFormatChoice::NormalText;
};

enum class MessageKind { Information, Warning, Error, Question };

// The answers of the Abort/Retry/Ignore question about a file that cannot be read.
enum class AbortRetryIgnore { Abort, Retry, Ignore };

class IHost {
public:
    virtual ~IHost() = default;
    // Progress line and bar; position and maximum -1 leave the bar as it is.
    virtual void DoProgress(const QString& message, qint64 position, qint64 maximum) { }
    // Progress inside the current file (FileProgressText gives the line to show).
    virtual void DoFileProgress(qint64 position, qint64 maximum) { }
    // Where the progress bar stands now (a reader moving it per page starts from here).
    virtual qint64 ProgressPosition() const { return 0; }
    // Lets pending events run (a click on Cancel arrives here).
    virtual void DoProcessMessages() { }
    // false: a batch starts, every command that could start another one is disabled; true: ends.
    virtual void SetControlEnable(bool value) { }
    // Files are added without analysis while the left Alt key is held.
    virtual bool LeftAltIsPressed() { return false; }
    // The file being processed (GetNormalFileName shortens it to the label's width).
    virtual void ShowFileName(const QString& path) { }
    // Rows: one appended at index, or the whole list changed (emptied, removed, sorted, renamed).
    virtual void RowAdded(int index) { }
    virtual void RowsChanged() { }
    // New totals for the statistics panel.
    virtual void TotalsChanged(const TotalsDisplay& totals) { }
    // The merged word and sentence frequencies were cleared or grew (frequency views).
    virtual void StatisticsChanged() { }
    // The unknown-format question for fileName (without folder).
    virtual FileFormatDecision AskFileFormat(const QString& fileName) { return {}; }
    // An error the user should see: pendingText is the short user text, details the cause.
    virtual void ReportError(const QString& pendingText, const QString& details) { }
    // A non-fatal notice.
    virtual void Notice(MessageKind kind, const QString& text) { }
    // A Yes/No question, No being the default answer.
    virtual bool AskYesNo(const QString& question) { return false; }
    // An Abort/Retry/Ignore question (Retry being the default answer); nobody to ask: Abort.
    virtual AbortRetryIgnore AskAbortRetryIgnore(const QString& question) { return AbortRetryIgnore::Abort; }
};

} // namespace tw
