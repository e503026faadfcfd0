#include "PowerPointExtractor.h"

#include "PPTContent.h"
#include "batch/BatchContext.h"

namespace tw {

void PowerPointExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    Presentation presentation;
    QString error;
    if (presentation.open(path, &error))
        GetPPTContent(presentation, res, usefullChars, ctx);
    else
        ctx.reportError(QStringLiteral("Cannot open PowerPoint document!"), error);
    // A presentation read for a cancelled batch counts nothing.
    if (ctx.cancelRequested())
        res.clear();
}

} // namespace tw
