// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordExtractor.h"

#include "WordContent.h"
#include "batch/BatchContext.h"
#include "extraction/OfficeExtractors.h"
#include "extraction/office/CompoundFile.h"
#include "extraction/office/OfficePieces.h"

namespace tw::word {

void WordExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // An encrypted package or a binary document under a package name: LibreOffice reads it.
    if (IsCompoundFile(path))
        return officeExtractorFor(OfficeFamily::Word, QStringLiteral(".DOC"))->Extract(path, res, usefullChars, ctx);
    const qsizetype start = res.size();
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
    DropSoftHyphens(res, start);
}

} // namespace tw::word
