// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcelContent.h"

#include "ExcelChart.h"
#include "extraction/office/OfficeNotice.h"
#include "extraction/office/OfficePieces.h"
#include "extraction/office/ProcessChart.h"
#include "batch/BatchContext.h"

namespace tw {

namespace {

void progress(BatchContext& ctx, const QString& message)
{
    // Progress goes to the host only when there is one, and never while ctx.OleProcessing is set.
    if (ctx.host && !ctx.OleProcessing)
        ctx.host->DoProgress(message, -1, -1);
}

void appendShapes(const ExcelWorkbook& book, const QVector<DrawingShape>& shapes, QString& res, int& usefullChars,
                  BatchContext& ctx, bool& warnedTooDeep)
{
    const Options& o = ctx.options;
    // Shapes are handled in list order; a cancel request stops the rest of this list.
    for (const DrawingShape& s : shapes) {
        if (ctx.cancelRequested())
            break;
        // Without the grouped option, a shape whose GroupItemsCount exceeds one is left out.
        if (!o.checked(opt::BoxExcelIncludeGrouped) && GroupItemsCount(s) > 1)
            continue;
        switch (s.type) {
        case ShapeType::AutoShape:
        case ShapeType::Freeform:  // a shape of custom geometry shows its text like any autoshape
            // SpreadsheetShapeText turns the shape's paragraph and line breaks into line feeds.
            AppendPiece(res, usefullChars, SpreadsheetShapeText(s.text));
            break;
        case ShapeType::TextEffect:
            if (o.checked(opt::BoxExcelIncludeWordArt))
                AppendPiece(res, usefullChars, SpreadsheetShapeText(s.text));
            break;
        case ShapeType::TextBox:
            if (o.checked(opt::BoxExcelIncludeTextBoxes))
                AppendPiece(res, usefullChars, SpreadsheetShapeText(s.text));
            break;
        case ShapeType::NestedTooDeep:
            // warnedTooDeep is shared by every sheet of the workbook, so the warning is given at
            // most once for the whole walk.
            WarnOnce(ctx, warnedTooDeep, NestedTooDeepWarning());
            break;
        case ShapeType::Diagram:
            if (o.checked(opt::BoxExcelIncludeDiagrams)) {
                DiagramNode root;
                // A diagram whose data cannot be read is passed over without a warning.
                if (ReadDiagramData(book.package(), s.diagramPart, root))
                    ProcessChart(root, res, usefullChars);
            }
            break;
        // Chart frames add nothing here; the chart pass in GetExcelContent reads their titles.
        default:
            break;
        }
    }
}

} // namespace

bool GetExcelContent(const ExcelWorkbook& book, QString& res, int& usefullChars, BatchContext& ctx, QString* error)
{
    const Options& o = ctx.options;
    const bool grouped = o.checked(opt::BoxExcelIncludeGrouped);
    const bool includeHidden = o.checked(opt::BoxExcelIncludeHiddenCells);
    bool warnedTooDeep = false;
    bool warnedStyles = false;
    // The styles damage is reported once, before any sheet, since it touches the numbers of every
    // sheet.
    if (!book.stylesDamage().isEmpty())
        WarnOnce(ctx, warnedStyles,
                 QStringLiteral("The cell styles are damaged (%1): numbers are counted as shown in the General format.")
                     .arg(book.stylesDamage()));
    // For each sheet the passes run in a fixed order: cells, sheet name, comments, shapes, charts.
    // That order sets the order of the pieces in res.
    for (const ExcelSheet& sheet : book.sheets()) {
        if (ctx.cancelRequested())
            return true;
        const bool worksheet = sheet.kind == ExcelSheetKind::Worksheet;

        if (worksheet && o.checked(opt::BoxExcelIncludePlainText)) {
            progress(ctx, QStringLiteral("Parsing plaint text..."));
            // The cells of a hidden sheet are hidden cells: read only when those are asked for.
            if (!sheet.hidden || includeHidden) {
                const TextPartScope part(sheet.hidden ? TextPart::Hidden : TextPart::Body);
                QString cells;
                int skipped = 0;
                // Unreadable cells end the whole walk with false; the pieces of earlier sheets
                // stay in res.
                if (!book.cellText(sheet, includeHidden, cells, error, &skipped))
                    return false;
                if (skipped > 0) {
                    bool once = false;  // said for each sheet that has them
                    WarnOnce(ctx, once,
                             QStringLiteral("Sheet \"%1\": %2 cells with row or column numbers beyond the sheet's limits are not counted.")
                                 .arg(sheet.name).arg(skipped));
                }
                if (!cells.isEmpty())
                    AppendPiece(res, usefullChars, cells);
            }
        }

        if (o.checked(opt::BoxExcelIncludeSheetTitles)) {
            progress(ctx, QStringLiteral("Parsing sheet title..."));
            AppendPiece(res, usefullChars, sheet.name);
        }

        QVector<DrawingShape> shapes;
        bool shapesRead = false;
        // The sheet's shapes are read at most once, on first need, and shared by the grouped,
        // shapes and chart passes. A failed read makes the walk return false at once.
        auto readShapes = [&]() {
            if (!shapesRead)
                shapesRead = book.shapes(sheet, shapes, error);
            return shapesRead;
        };

        if (grouped) {
            progress(ctx, QStringLiteral("Parsing grouped object..."));
            if (!readShapes())
                return false;
            // The list is ungrouped in place, so the shapes and chart passes below see the
            // ungrouped list.
            UngroupAll(shapes);
        }

        if (worksheet && o.checked(opt::BoxExcelIncludeComments)) {
            progress(ctx, QStringLiteral("Parsing comments..."));
            const TextPartScope part(TextPart::Comments);
            QStringList comments;
            if (book.comments(sheet, comments)) {  // a damaged comments part ends only this pass
                for (const QString& c : comments) {
                    AppendPiece(res, usefullChars, c);
                    if (ctx.cancelRequested())
                        break;
                }
            }
        }

        if (o.checked(opt::BoxExcelIncludeAutoShapes)) {
            progress(ctx, QStringLiteral("Parsing shapes..."));
            if (!readShapes())
                return false;
            const TextPartScope part(TextPart::Shapes);
            appendShapes(book, shapes, res, usefullChars, ctx, warnedTooDeep);
        }

        if (o.checked(opt::BoxExcelIncludeCharts)) {
            progress(ctx, QStringLiteral("Parsing charts..."));
            const TextPartScope part(TextPart::Charts);
            QStringList charts;
            // A chart sheet gives its one chart through chartSheetChart, and a sheet without one
            // adds nothing here. A worksheet gives the chart frames of its drawing. Other kinds
            // give none.
            if (sheet.kind == ExcelSheetKind::ChartSheet) {
                QString chartPart;
                if (book.chartSheetChart(sheet, chartPart))
                    charts << chartPart;
            } else if (worksheet) {
                if (!readShapes())
                    return false;
                for (const DrawingShape& s : shapes)
                    if (s.type == ShapeType::Chart)
                        charts << s.chartPart;
            }
            for (const QString& chartPart : charts) {
                // A cancel between charts ends the walk with true, keeping the titles already
                // added.
                if (ctx.cancelRequested())
                    return true;
                AppendChartTitles(book.package(), chartPart, ctx.options, res, usefullChars);
            }
        }
    }
    return true;
}

} // namespace tw
