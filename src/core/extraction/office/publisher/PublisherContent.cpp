// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublisherContent.h"

#include "extraction/office/OfficePieces.h"
#include "extraction/office/libreoffice/ConversionErrors.h"
#include "extraction/office/libreoffice/ConvertedDocument.h"
#include "settings/Options.h"
#include "batch/BatchContext.h"

namespace tw {

namespace {

// The shapes of a page after ungrouping: a group with members gives way to its members, in
// its place, down to the last level; an empty group stays a shape.
std::vector<const pub::Shape*> pageShapes(const pub::Page& page, bool ungroup)
{
    std::vector<const pub::Shape*> shapes;
    for (const pub::Shape& s : page.shapes) {
        if (!ungroup && s.parent >= 0)
            continue;
        if (ungroup && s.kind == pub::Shape::Kind::Group && s.members > 0)
            continue;
        shapes.push_back(&s);
    }
    return shapes;
}

} // namespace

void GetPublisherContent(const pub::Document& doc, const Options& options, QString& res, int& usefullChars)
{
    const bool shapes = options.checked(opt::BoxPubShapes);
    const bool wordArt = options.checked(opt::BoxPubWordArt);
    const bool altTexts = options.checked(opt::BoxPubAltTexts);
    const bool headers = options.checked(opt::BoxPubHeaders);
    const bool footers = options.checked(opt::BoxPubFooters);
    const bool ungroup = options.checked(opt::BoxPubProcessGrouped);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        if (shapes || wordArt) {
            for (const pub::Shape* s : pageShapes(doc.pages[p], ungroup)) {
                const bool isWordArt = s->kind == pub::Shape::Kind::WordArt;
                if (isWordArt ? wordArt : shapes)
                    AppendPiece(res, usefullChars, s->text);
                if (altTexts)
                    AppendPiece(res, usefullChars, s->altText);
            }
        }
        // The master page with the page's number, as far as there are master pages.
        if (p < doc.masterPages.size()) {
            const TextPartScope part(TextPart::Headers);
            if (headers)
                AppendPiece(res, usefullChars, doc.masterPages[p].header);
            if (footers)
                AppendPiece(res, usefullChars, doc.masterPages[p].footer);
        }
    }
}

void PublisherExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    ConvertedDocument converted;
    if (!converted.convert(path, QStringLiteral(".odg"), QStringLiteral("draw8"), OfficeFamily::Publisher, ctx))
        return;
    pub::Document doc;
    QString error;
    if (!pub::readPublisherDrawing(converted.path(), doc, &error)) {
        ctx.reportError(officeOpenFailureMessage(OfficeFamily::Publisher), WithPath(error, path));
        return;
    }
    const qsizetype start = res.size();
    GetPublisherContent(doc, ctx.options, res, usefullChars);
    DropSoftHyphens(res, start);
}

} // namespace tw
