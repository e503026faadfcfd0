#pragma once
// State that lives for one batch of files: what the desktop program kept window-wide
// (OfficeCounts, ExtractionFailed, LastFileFormatResult, the document servers) is held here,
// so the core stays re-entrant and several batches can run side by side.

#include "counting/Records.h"
#include "settings/Options.h"
#include "workflow/Host.h"

#include <QString>
#include <atomic>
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
    FileFormatDecision LastFileFormatResult;
    QString PendingErrorText;
    // Why the last silent extraction failure happened: the desktop shows nothing for these,
    // a terminal face may print it.
    QString ExtractionFailureReason;
    TOfficeCounts OfficeCounts;

    // Conversion server for legacy formats, started on first use and ended by CloseServers.
    std::shared_ptr<IConversionServer> conversionServer;

    bool cancelRequested() const { return cancel && cancel->load(std::memory_order_relaxed); }

    // The error convention of extraction: silent while serving automation.
    void reportError(const QString& pendingText, const QString& details = QString());
    // A failure that is never shown: ExtractionFailed is set, also while serving automation.
    void failSilently(const QString& reason);
};

} // namespace tw
