#include "WordExtractor.h"

#include "WordContent.h"
#include "batch/BatchContext.h"

namespace tw::word {

void WordExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    WordDocument doc;
    QString why;
    if (!doc.open(path, &why)) {
        // No counts of an earlier document may stay attached to this one.
        ctx.OfficeCounts = TOfficeCounts();
        ctx.reportError(officeOpenFailureMessage(OfficeFamily::Word), why);
    } else if (!GetWordContent(doc, res, usefullChars, ctx, &why)) {
        ctx.reportError(officeOpenFailureMessage(OfficeFamily::Word), why);
    }
    if (ctx.cancelRequested())
        res.clear();
}

} // namespace tw::word
