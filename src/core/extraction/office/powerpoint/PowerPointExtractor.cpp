// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerPointExtractor.h"

#include "PPTContent.h"
#include "batch/BatchContext.h"
#include "extraction/OfficeExtractors.h"
#include "extraction/office/CompoundFile.h"
#include "extraction/office/OfficePieces.h"

namespace tw {

void PowerPointExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // An encrypted package or a binary presentation under a package name: LibreOffice reads it.
    if (IsCompoundFile(path))
        return officeExtractorFor(OfficeFamily::PowerPoint, QStringLiteral(".PPT"))->Extract(path, res, usefullChars, ctx);
    const qsizetype start = res.size();
    Presentation presentation;
    QString error;
    if (presentation.open(path, &error))
        GetPPTContent(presentation, res, usefullChars, ctx);
    else
        ctx.reportError(QStringLiteral("Cannot open PowerPoint document!"), error);
    // A presentation read for a cancelled batch counts nothing.
    if (ctx.cancelRequested())
        res.clear();
    DropSoftHyphens(res, start);
}

} // namespace tw
