// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workbook as the text walk sees it: its sheets in tab order, and for each sheet the cell
// text of its used range, its cell comments, the shapes of its drawing and its charts.
// Parts are read when the walk asks for them, so a damaged part fails at its own step.

#include "SheetCells.h"
#include "extraction/office/DrawingShapes.h"
#include "extraction/office/OoxmlPackage.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tw {

enum class ExcelSheetKind { Worksheet, ChartSheet, Other };

struct ExcelSheet {
    QString name;
    QString part;
    ExcelSheetKind kind = ExcelSheetKind::Other;
    bool hidden = false;  // hidden or very hidden sheet
};

class ExcelWorkbook {
public:
    bool open(const QString& path, QString* error = nullptr);
    bool openData(const QByteArray& zipBytes, QString* error = nullptr);

    const QVector<ExcelSheet>& sheets() const { return m_sheets; }
    const OoxmlPackage& package() const { return m_pkg; }

    // The used range of a worksheet as copied text (see ReadSheetCellText); skippedCells counts
    // the cells left out for lying beyond the sheet.
    bool cellText(const ExcelSheet& sheet, bool includeHidden, QString& out, QString* error = nullptr,
                  int* skippedCells = nullptr) const;
    // Why the cell styles could not be read ("" when they could): numbers then show in the
    // General format.
    const QString& stylesDamage() const { return m_stylesDamage; }
    // Comment texts of a worksheet: notes, and threaded comments with their replies.
    bool comments(const ExcelSheet& sheet, QStringList& out, QString* error = nullptr) const;
    // Shapes of a sheet in z-order: a worksheet's drawing, a chart sheet's shapes on its chart.
    bool shapes(const ExcelSheet& sheet, QVector<DrawingShape>& out, QString* error = nullptr) const;
    // The chart part a chart sheet shows.
    bool chartSheetChart(const ExcelSheet& sheet, QString& chartPart, QString* error = nullptr) const;

private:
    bool load(QString* error);
    bool drawingOf(const QString& part, QString& drawingPart, pugi::xml_document& doc, QString* error) const;

    OoxmlPackage m_pkg;
    QVector<ExcelSheet> m_sheets;
    QVector<QString> m_sharedStrings;
    xlsx::CellStyles m_styles;
    QString m_stylesDamage;
};

// Text of the workbook's shapes and charts as the spreadsheet gives it: line feeds for breaks.
QString SpreadsheetShapeText(QString text);

} // namespace tw
