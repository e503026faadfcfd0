// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcelExtractor.h"

#include "ExcelContent.h"
#include "batch/BatchContext.h"
#include "extraction/OfficeExtractors.h"
#include "extraction/office/CompoundFile.h"
#include "extraction/office/OfficePieces.h"

namespace tw {

void ExcelExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // An encrypted package or a binary workbook under a package name: LibreOffice reads it.
    if (IsCompoundFile(path))
        return officeExtractorFor(OfficeFamily::Excel, QStringLiteral(".XLS"))->Extract(path, res, usefullChars, ctx);
    const qsizetype start = res.size();
    ExcelWorkbook book;
    QString error;
    // A failed walk keeps the text read so far, and so does a cancelled one.
    if (!book.open(path, &error) || !GetExcelContent(book, res, usefullChars, ctx, &error))
        ctx.reportError(QStringLiteral("Cannot open Excel document!"), error);
    DropSoftHyphens(res, start);
}

} // namespace tw
