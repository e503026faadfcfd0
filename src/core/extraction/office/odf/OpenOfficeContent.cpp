// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenOfficeContent.h"

#include "OdfTextDocument.h"
#include "extraction/office/OfficePieces.h"
#include "settings/Options.h"
#include "batch/BatchContext.h"

namespace tw {

void GetOOContent(const odf::TextCollection& doc, const Options& options, QString& res, int& usefullChars)
{
    if (options.checked(opt::BoxOOText))
        AppendPiece(res, usefullChars, doc.body);
    const auto appendAll = [&](const QStringList& pieces) {
        for (const QString& piece : pieces)
            AppendPiece(res, usefullChars, piece);
    };
    if (options.checked(opt::BoxOOTextFrames))
        appendAll(doc.frames);
    if (options.checked(opt::BoxOOFootNotes))
        appendAll(doc.footnotes);
    if (options.checked(opt::BoxOOEndNotes))
        appendAll(doc.endnotes);
}

void OpenOfficeExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    odf::TextCollection doc;
    QString error;
    if (!odf::readTextDocument(path, doc, &error)) {
        ctx.reportError(officeOpenFailureMessage(OfficeFamily::OpenOffice), error);
        return;
    }
    const qsizetype start = res.size();
    GetOOContent(doc, ctx.options, res, usefullChars);
    DropSoftHyphens(res, start);
}

} // namespace tw
