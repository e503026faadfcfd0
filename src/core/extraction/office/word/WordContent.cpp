// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordContent.h"

#include "batch/BatchContext.h"
#include "extraction/office/OfficeNotice.h"
#include "extraction/office/OfficePieces.h"
#include "extraction/office/ProcessChart.h"
#include "extraction/office/excel/ExcelChart.h"
#include "settings/Logger.h"

namespace tw::word {

namespace {

// The body and shape texts leave out a lone carriage return (an empty paragraph), separator
// included.
void AppendPieceUnlessLoneCR(QString& res, int& usefullChars, const QString& piece)
{
    if (piece != QLatin1String("\r"))
        AppendPiece(res, usefullChars, piece);
}

void progress(BatchContext& ctx, const QString& message)
{
    if (ctx.host && !ctx.OleProcessing)
        ctx.host->DoProgress(message, -1, -1);
}

// Drawings anchored in a text frame's own text (a text box in a text box): Word keeps them out
// of the document's shape collection, but they show, so they are walked after the others.
void takeShape(WordDocument& doc, const QString& ownerPart, const ClassifiedShape& shape, QString& res, int& usefullChars,
               BatchContext& ctx, bool& warned, StoryShapes& nested)
{
    const Options& o = ctx.options;
    switch (shape.type) {
    case MsoShapeType::AutoShape:
    case MsoShapeType::Callout:   // callouts and freeforms are autoshapes too
    case MsoShapeType::Freeform:
        if (o.checked(opt::BoxWordIncludeAutoShapes) && shape.wordTextBox)
            AppendPieceUnlessLoneCR(res, usefullChars, doc.textFrameText(shape, &nested));
        break;
    case MsoShapeType::TextEffect:
        if (o.checked(opt::BoxWordIncludeWordArt))
            AppendPieceUnlessLoneCR(res, usefullChars, doc.textEffectText(shape));
        break;
    case MsoShapeType::TextBox:
        if (o.checked(opt::BoxWordIncludeTextBoxes) && shape.wordTextBox)
            AppendPieceUnlessLoneCR(res, usefullChars, doc.textFrameText(shape, &nested));
        break;
    case MsoShapeType::Diagram:
        if (o.checked(opt::BoxWordIncludeDiagrams)) {
            DiagramNode root;
            if (doc.diagram(ownerPart, shape, root))
                ProcessChart(root, res, usefullChars);
        }
        break;
    case MsoShapeType::Chart:
        // Under the chart options of the Excel page, as a workbook's charts.
        if (o.checked(opt::BoxExcelIncludeCharts)) {
            const TextPartScope part(TextPart::Charts);
            AppendChartTitles(doc.package(), doc.chartPart(ownerPart, shape), o, res, usefullChars);
        }
        break;
    case MsoShapeType::EmbeddedOLEObject:
    case MsoShapeType::LinkedOLEObject:
    case MsoShapeType::OLEControlObject:
        WarnOnce(ctx, warned, EmbeddedObjectWarning());
        break;
    default:
        break;  // pictures, charts, lines; groups left whole when grouped objects are off
    }
}

// The header or footer kinds of a section in walk order: first page, primary, even pages.
bool takeHeadersFooters(WordDocument& doc, const HeaderFooterRef (&refs)[3], bool differentFirstPage, QString& res,
                        int& usefullChars, BatchContext& ctx, bool& warned)
{
    const HeaderFooterKind order[] = {HeaderFooterKind::FirstPage, HeaderFooterKind::Primary, HeaderFooterKind::EvenPages};
    for (HeaderFooterKind kind : order) {
        if (kind == HeaderFooterKind::FirstPage && !differentFirstPage)
            continue;
        if (kind == HeaderFooterKind::EvenPages && !doc.oddAndEvenPages())
            continue;
        const HeaderFooterRef& ref = refs[int(kind) - 1];
        if (ref.linkToPrevious || !ref.exists)
            continue;
        const WordStory* story = nullptr;
        QString why;
        if (!doc.headerFooter(ref.part, &story, &why)) {
            // A damaged or oversized part: the rest of this section is skipped, and said so.
            WarnOnce(ctx, warned, QStringLiteral("A header or footer is not counted: %1").arg(why));
            return false;
        }
        if (!ProcessShapes(doc, ref.part, story->shapes.floating, res, usefullChars, ctx))
            return false;
        AppendPiece(res, usefullChars, story->text);
    }
    return true;
}

bool takeNotes(WordDocument& doc, NoteKind kind, const char* option, const QString& message, QString& res,
               int& usefullChars, BatchContext& ctx, QString* error, bool* stopped)
{
    progress(ctx, message);
    if (!ctx.options.checked(option))
        return true;
    const TextPartScope part(kind == NoteKind::Comments ? TextPart::Comments : TextPart::Footnotes);
    QStringList texts;
    if (!doc.notes(kind, texts, error))
        return false;
    for (const QString& text : texts) {
        if (ctx.cancelRequested()) {
            *stopped = true;
            return true;
        }
        AppendPiece(res, usefullChars, text);
    }
    return true;
}

} // namespace

bool ProcessShapes(WordDocument& doc, const QString& ownerPart, const QVector<ClassifiedShape>& shapes, QString& res,
                   int& usefullChars, BatchContext& ctx)
{
    progress(ctx, QStringLiteral("Parsing shapes..."));
    bool warned = false;
    // Rounds instead of recursion: each round walks the drawings found in the text frames of
    // the round before, so boxes nested in boxes cost no stack.
    QVector<ClassifiedShape> round = shapes;
    while (!round.isEmpty()) {
        QVector<ClassifiedShape> collection = round;
        if (ctx.options.checked(opt::BoxWordIncludeGrouped)) {
            bool stopped = false;
            collection = UngroupShapes(round, [&ctx] { return ctx.cancelRequested(); }, &stopped);
            if (stopped)
                return false;
        }
        StoryShapes nested;
        for (const ClassifiedShape& shape : collection)
            takeShape(doc, ownerPart, shape, res, usefullChars, ctx, warned, nested);
        round = nested.floating + nested.inlines;
    }
    return true;
}

bool GetWordContent(WordDocument& doc, QString& res, int& usefullChars, BatchContext& ctx, QString* error)
{
    const Options& o = ctx.options;
    doc.storedStatistics(ctx.OfficeCounts);  // all six 0 when they are not stored

    const bool excludeFields = o.checked(opt::BoxWordExcludeFields);
    if (excludeFields) {
        progress(ctx, QStringLiteral("Parsing fields..."));
        if (ctx.cancelRequested())
            return true;
    }
    StoryShapes bodyShapes;
    if (o.checked(opt::BoxWordIncludePlainText)) {
        progress(ctx, QStringLiteral("Parsing plain text..."));
        // Written straight into the result; an empty body (a lone mark) is taken back.
        const qsizetype start = res.size();
        AppendSeparator(res, usefullChars);
        doc.readBody(excludeFields, &res, bodyShapes);
        if (res.size() == start + 3 && res.endsWith(QLatin1Char('\r'))) {
            res.truncate(start);
            usefullChars -= 2;
        }
    } else {
        doc.readBody(excludeFields, nullptr, bodyShapes);
    }

    progress(ctx, QStringLiteral("Parsing headers/footers..."));
    const bool headers = o.checked(opt::BoxWordIncludeHeaders);
    const bool footers = o.checked(opt::BoxWordIncludeFooters);
    bool headerWarned = false;
    {
        const TextPartScope part(TextPart::Headers);
        for (const WordSection& section : doc.sections()) {
            if (ctx.cancelRequested())
                return true;
            if (headers
                && !takeHeadersFooters(doc, section.headers, section.differentFirstPage, res, usefullChars, ctx,
                                       headerWarned))
                continue;
            if (footers)
                takeHeadersFooters(doc, section.footers, section.differentFirstPage, res, usefullChars, ctx,
                                   headerWarned);
        }
    }

    bool stopped = false;
    if (!takeNotes(doc, NoteKind::Footnotes, "BoxWordIncludeFootnotes", QStringLiteral("Parsing footnotes..."), res,
                   usefullChars, ctx, error, &stopped)
        || stopped)
        return stopped;
    if (!takeNotes(doc, NoteKind::Endnotes, "BoxWordIncludeEndnotes", QStringLiteral("Parsing endnotes..."), res,
                   usefullChars, ctx, error, &stopped)
        || stopped)
        return stopped;
    if (!takeNotes(doc, NoteKind::Comments, "BoxWordIncludeComments", QStringLiteral("Parsing comments..."), res,
                   usefullChars, ctx, error, &stopped)
        || stopped)
        return stopped;

    const TextPartScope shapePart(TextPart::Shapes);
    progress(ctx, QStringLiteral("Parsing shapes..."));
    if (!ProcessShapes(doc, doc.mainPart(), bodyShapes.floating, res, usefullChars, ctx))
        return true;
    progress(ctx, QStringLiteral("Parsing inline shapes..."));
    ProcessShapes(doc, doc.mainPart(), bodyShapes.inlines, res, usefullChars, ctx);
    return true;
}

} // namespace tw::word
