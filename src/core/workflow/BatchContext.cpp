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

} // namespace tw
