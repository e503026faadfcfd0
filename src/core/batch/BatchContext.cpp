#include "BatchContext.h"

namespace tw {

void BatchContext::reportError(const QString& pendingText, const QString& details)
{
    if (OleProcessing)
        return;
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
