// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchContext.h"

namespace tw {

void BatchContext::reportError(const QString& pendingText, const QString& details)
{
    if (OleProcessing) {
        // No dialog and no flag for an automation client; the reason is kept for its log line.
        ExtractionFailureReason = details.isEmpty() ? pendingText : pendingText + QLatin1String(" ") + details;
        return;
    }
    PendingErrorText = pendingText;
    ExtractionFailed = true;
    if (host)
        host->ReportError(pendingText, details);
}

void BatchContext::failSilently(const QString& reason)
{
    ExtractionFailed = true;
    ExtractionFailureReason = reason;
}

} // namespace tw
