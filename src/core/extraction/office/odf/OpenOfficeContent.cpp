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
    // The body goes in as one piece and outside any part scope, while every list below is appended
    // under the scope of its own part.
    if (options.checked(opt::BoxOOText))
        AppendPiece(res, usefullChars, doc.body);
    // Each call opens one scope for the whole list, so endnotes share the Footnotes part with
    // footnotes, footers share the Headers part with headers, and each text frame counts under
    // Shapes.
    const auto appendAll = [&](const QStringList& pieces, TextPart part) {
        const TextPartScope scope(part);
        for (const QString& piece : pieces)
            AppendPiece(res, usefullChars, piece);
    };
    if (options.checked(opt::BoxOOTextFrames))
        appendAll(doc.frames, TextPart::Shapes);
    if (options.checked(opt::BoxOOFootNotes))
        appendAll(doc.footnotes, TextPart::Footnotes);
    if (options.checked(opt::BoxOOEndNotes))
        appendAll(doc.endnotes, TextPart::Footnotes);
    // Headers, footers, comments and drawings under the options they have for Word documents.
    if (options.checked(opt::BoxWordIncludeHeaders))
        appendAll(doc.headers, TextPart::Headers);
    if (options.checked(opt::BoxWordIncludeFooters))
        appendAll(doc.footers, TextPart::Headers);
    if (options.checked(opt::BoxWordIncludeComments))
        appendAll(doc.comments, TextPart::Comments);
    // This scope lives to the end of the function, so every drawing piece counts under Shapes. The
    // four Word options only filter the pieces through wanted, and each kept piece is appended on
    // its own.
    const TextPartScope shapes(TextPart::Shapes);
    odf::DrawingOptions drawings;
    drawings.textBoxes = options.checked(opt::BoxWordIncludeTextBoxes);
    drawings.autoShapes = options.checked(opt::BoxWordIncludeAutoShapes);
    drawings.wordArt = options.checked(opt::BoxWordIncludeWordArt);
    drawings.grouped = options.checked(opt::BoxWordIncludeGrouped);
    for (const odf::DrawingPiece& p : doc.drawings)
        if (odf::wanted(drawings, p))
            AppendPiece(res, usefullChars, p.text);
}

void OpenOfficeExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    odf::TextCollection doc;
    QString error;
    // On failure nothing is appended to res. The error text goes to the batch under the OpenOffice
    // family's open-failure message.
    if (!odf::readTextDocument(path, doc, &error)) {
        ctx.reportError(officeOpenFailureMessage(OfficeFamily::OpenOffice), error);
        return;
    }
    // start marks where this document's text begins, so DropSoftHyphens works only on what
    // GetOOContent appended and leaves earlier text in res as it was.
    const qsizetype start = res.size();
    GetOOContent(doc, ctx.options, res, usefullChars);
    DropSoftHyphens(res, start);
}

} // namespace tw
