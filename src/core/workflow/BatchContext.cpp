#include "BatchContext.h"

namespace tw {

void BatchContext::reportError(const QString& pendingText, const QString& details)
{
    if (OleProcessing) {
        // No dialog for an automation client; the failure is kept for its log line.
        failSilently(details.isEmpty() ? pendingText : pendingText + QLatin1String(" ") + details);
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
