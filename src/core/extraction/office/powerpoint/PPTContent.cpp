// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PPTContent.h"

#include "batch/BatchContext.h"
#include "extraction/office/OfficeNotice.h"
#include "extraction/office/OfficePieces.h"
#include "extraction/office/ProcessChart.h"
#include "extraction/office/excel/ExcelChart.h"

namespace tw {

namespace {

// Progress is shown only when the context has a host and OleProcessing is off. Both progress calls
// test this first, because ctx.host is dereferenced.
bool showsProgress(const BatchContext& ctx) { return ctx.host && !ctx.OleProcessing; }

void progress(BatchContext& ctx, const QString& message)
{
    if (showsProgress(ctx))
        ctx.host->DoProgress(message, -1, -1);
}

// An empty dataPart, or data that ReadDiagramData cannot read, adds nothing and reports no error.
void appendDiagram(const Presentation& p, const QString& dataPart, QString& res, int& usefullChars)
{
    DiagramNode root;
    if (!dataPart.isEmpty() && ReadDiagramData(p.package(), dataPart, root))
        ProcessChart(root, res, usefullChars);
}

// Cells go in row by row, each cell as a piece of its own under Tables, so an empty cell still
// adds a piece.
void appendTable(const DrawingShape& s, QString& res, int& usefullChars)
{
    const TextPartScope part(TextPart::Tables);
    for (const QStringList& row : s.table)
        for (const QString& cell : row)
            AppendPiece(res, usefullChars, cell);
}

void appendElements(const Presentation& p, const QVector<DrawingShape>& shapes, QString& res, int& usefullChars,
                    BatchContext& ctx, bool& warnedTooDeep)
{
    const Options& o = ctx.options;
    for (const DrawingShape& s : shapes) {
        if (ctx.cancelRequested())
            break;
        // With grouped objects off, a shape counting more than one group item is skipped whole.
        // With them on, GetPPTContent has already run UngroupAll on the list.
        if (!o.checked(opt::BoxPPTIncludeGrouped) && GroupItemsCount(s) > 1)
            continue;
        // A slide's placeholders are its body; everything else its shapes, tables or charts.
        const TextPartScope part(s.type == ShapeType::Placeholder ? TextPart::Body : TextPart::Shapes);
        switch (s.type) {
        case ShapeType::AutoShape:
        case ShapeType::Freeform:  // a shape of custom geometry shows its text like any autoshape
            if (o.checked(opt::BoxPPTIncludeAutoShapes))
                AppendPiece(res, usefullChars, s.text);
            break;
        case ShapeType::Placeholder:
            // A placeholder's own text needs a text frame. Its table and its diagram are checked
            // apart from that, so one placeholder can give up to three contributions.
            if (o.checked(opt::BoxPPTIncludePlaceHolders) && s.hasTextFrame)
                AppendPiece(res, usefullChars, s.text);
            // A table put into a content placeholder is still a table.
            if (s.hasTable && o.checked(opt::BoxPPTIncludeTextBoxes))
                appendTable(s, res, usefullChars);
            if (o.checked(opt::BoxPPTIncludeDiagrams))
                appendDiagram(p, s.diagramPart, res, usefullChars);
            break;
        case ShapeType::TextEffect:
            if (o.checked(opt::BoxPPTIncludeWordArt))
                AppendPiece(res, usefullChars, s.text);
            break;
        case ShapeType::TextBox:
            if (o.checked(opt::BoxPPTIncludeTextBoxes))
                AppendPiece(res, usefullChars, s.text);
            break;
        case ShapeType::Table:
            if (o.checked(opt::BoxPPTIncludeTextBoxes))
                appendTable(s, res, usefullChars);
            break;
        // warnedTooDeep is shared by every slide of the presentation, so the nesting warning
        // appears at most once per file.
        case ShapeType::NestedTooDeep:
            WarnOnce(ctx, warnedTooDeep, NestedTooDeepWarning());
            break;
        case ShapeType::Diagram:
            // A diagram outside a placeholder counts like one inside it.
            if (o.checked(opt::BoxPPTIncludeDiagrams))
                appendDiagram(p, s.diagramPart, res, usefullChars);
            break;
        case ShapeType::Chart:
            // Under the chart options of the Excel page, as a workbook's charts.
            if (o.checked(opt::BoxExcelIncludeCharts)) {
                const TextPartScope chartPart(TextPart::Charts);
                // The chart scope is nested in the Shapes scope opened for this shape and lasts
                // only for the titles' append.
                AppendChartTitles(p.package(), s.chartPart, o, res, usefullChars);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

void GetPPTContent(const Presentation& presentation, QString& res, int& usefullChars, BatchContext& ctx)
{
    const Options& o = ctx.options;
    const int n = presentation.slideCount();
    // Progress runs from start by 100 per presentation. With n = 4, slide 1 reports start + 25 and
    // slide 4 reports start + 100. With n = 0 the loop never runs, so nothing divides by zero.
    const qint64 start = showsProgress(ctx) ? ctx.host->ProgressPosition() : 0;
    bool warnedTooDeep = false;
    for (int s = 1; s <= n; ++s) {
        if (ctx.cancelRequested())
            break;
        if (showsProgress(ctx))
            ctx.host->DoProgress(QString(), start + qint64(s) * 100 / n, -1);
        QVector<DrawingShape> shapes;
        // A slide whose shapes fail skips its comments and notes as well, since the continue comes
        // before both.
        if (!presentation.slideShapes(s - 1, shapes))
            continue;  // a damaged slide ends only itself

        if (o.checked(opt::BoxPPTIncludeGrouped)) {
            progress(ctx, QStringLiteral("Parsing grouped objects..."));
            UngroupAll(shapes);
        }

        if (o.checked(opt::BoxPPTIncludeComments)) {
            progress(ctx, QStringLiteral("Parsing comments..."));
            const TextPartScope part(TextPart::Comments);
            QStringList comments;
            // A slide's comments go in before its elements and notes. When the comments cannot be
            // read, the slide simply has none.
            if (presentation.slideComments(s - 1, comments)) {
                for (const QString& c : comments) {
                    AppendPiece(res, usefullChars, c);
                    if (ctx.cancelRequested())
                        break;
                }
            }
        }

        progress(ctx, QStringLiteral("Parsing elements..."));
        appendElements(presentation, shapes, res, usefullChars, ctx, warnedTooDeep);

        if (o.checked(opt::BoxPPTIncludeNotes)) {
            progress(ctx, QStringLiteral("Parsing notes..."));
            const TextPartScope part(TextPart::Notes);
            QVector<DrawingShape> notes;
            if (presentation.notesShapes(s - 1, notes)) {
                if (o.checked(opt::BoxPPTIncludeGrouped))
                    UngroupAll(notes);
                for (const DrawingShape& shape : notes) {
                    // The notes placeholders, and the text boxes and shapes with text put beside them.
                    const bool box = shape.type == ShapeType::TextBox || shape.type == ShapeType::AutoShape
                        || shape.type == ShapeType::Freeform;
                    // Placeholders count on their text frame alone. Text boxes and shapes also
                    // need non-empty text, so empty boxes beside the notes add no piece.
                    if (shape.hasTextFrame && (shape.type == ShapeType::Placeholder || (box && !shape.text.isEmpty())))
                        AppendPiece(res, usefullChars, shape.text);
                    if (ctx.cancelRequested())
                        break;
                }
            }
        }
    }
}

} // namespace tw
