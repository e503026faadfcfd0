// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal face of the host interface: errors and notices on stderr, an optional
// progress bar, and the unknown-format question answered from a command-line choice.

#include "ProgressBar.h"
#include "batch/Host.h"

#include <QTextStream>
#include <atomic>

namespace tw::cli {

class CliHost : public IHost {
public:
    explicit CliHost(QTextStream& err) : m_err(err) {}

    QString currentFile;           // the file being processed (names it in messages)
    ProgressBar* bar = nullptr;    // null: no progress shown
    // --unknown-as: the answer for files of unknown format; None = skip each with a note.
    bool unknownSkip = true;
    FileFormatChoice unknownFormat = FileFormatChoice::NormalText;
    bool quiet = false;            // notes (information, skipped files) are not shown; errors are
    // Once set, messages are dropped: what a cancelled file says about its end is no news.
    const std::atomic_bool* cancelled = nullptr;
    int errorCount = 0;
    // Why the current file was not counted: its first error, or that it was skipped.
    QString fileProblem;

    void DoFileProgress(qint64 position, qint64 maximum) override;
    void ShowFileName(const QString& path) override;
    FileFormatDecision AskFileFormat(const QString& fileName) override;
    void ReportError(const QString& pendingText, const QString& details) override;
    void Notice(MessageKind kind, const QString& text) override;
    void endProgress();
    // A line on stderr about the current file ("tallywise-cli: FILE: text").
    void say(const QString& text);

private:
    bool silenced() const { return cancelled && cancelled->load(std::memory_order_relaxed); }

    QTextStream& m_err;
};

} // namespace tw::cli
