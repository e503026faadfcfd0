#include "ExcelExtractor.h"

#include "ExcelContent.h"
#include "batch/BatchContext.h"

namespace tw {

void ExcelExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    ExcelWorkbook book;
    QString error;
    // A failed walk keeps the text read so far, and so does a cancelled one.
    if (!book.open(path, &error) || !GetExcelContent(book, res, usefullChars, ctx, &error))
        ctx.reportError(QStringLiteral("Cannot open Excel document!"), error);
}

} // namespace tw
