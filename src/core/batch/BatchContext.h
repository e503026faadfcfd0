// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State that lives for one batch of files: what the desktop program kept window-wide
// (OfficeCounts, ExtractionFailed, LastFileFormatResult, the document servers) is held here,
// so the core stays re-entrant and several batches can run side by side.

#include "counting/CustomBlocks.h"
#include "io/TextFileReader.h"
#include "counting/Records.h"
#include "settings/Options.h"
#include "batch/Host.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace tw {

class IConversionServer;

struct BatchContext {
    Options options;                       // snapshot taken when the batch started
    IHost* host = nullptr;                 // may be null: nothing is shown
    const std::atomic_bool* cancel = nullptr;

    bool OleProcessing = false;            // serving the automation interface: no dialogs
    bool ExtractionFailed = false;
    bool CustomAnalysisOn = false;         // custom text blocks switched on
    CustomBlockSettings customBlocks;      // what they are, while switched on
    FileFormatDecision LastFileFormatResult;
    QString PendingErrorText;
    // Why the last silent extraction failure happened: the desktop shows nothing for these,
    // a terminal face may print it. Serving automation, also why an error was not shown.
    QString ExtractionFailureReason;
    TOfficeCounts OfficeCounts;

    // Export of extracted text: each file's final text is appended to ExportedText instead of
    // becoming a row; ExportWithoutNumbers blanks the numbers while counting.
    bool ExportingText = false;
    bool ExportWithoutNumbers = false;
    QString ExportedText;

    // A plain text file that is only counted need not be read whole: while StreamPlainText is
    // set, the text reader opens it and leaves it here for the counter to read in pieces.
    bool StreamPlainText = false;
    std::shared_ptr<TextFileReader> StreamedText;

    // The translation analysis wants each file's sentences (BatchFileReport::sentences).
    bool CollectSentences = false;
    // Count part by part (body, headers, notes...): FileCounter keeps each file's breakdown.
    bool CountParts = false;

    // Set by the face while the metadata changer processes added files automatically.
    std::function<void(const QString& file)> processMetaFile;

    // Conversion server for legacy formats, started on first use and ended by CloseServers.
    std::shared_ptr<IConversionServer> conversionServer;
    // Whoever starts a per-batch server sets this; CloseServers calls it once, clears it and
    // releases conversionServer.
    std::function<void(BatchContext&)> closeServersHook;

    bool cancelRequested() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // The error convention of extraction: silent while serving automation.
    void reportError(const QString& pendingText, const QString& details = QString());
    // A failure that is never shown: ExtractionFailed is set, also while serving automation.
    void failSilently(const QString& reason);
};

} // namespace tw
