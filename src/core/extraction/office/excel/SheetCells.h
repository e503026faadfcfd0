// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worksheet cell text read straight from the sheet XML, streamed (a sheet of a million cells
// is never held as a tree): the used range as a spreadsheet copies it to text.

#include "NumberFormat.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace tw::xlsx {

// Number formats of the workbook's cell styles (cellXfs), parsed once.
struct CellStyles {
    QVector<int> xfFormat;          // style index -> index into formats
    QVector<NumberFormat> formats;  // distinct formats; 0 is General
    bool date1904 = false;
    const NumberFormat& formatOf(int style) const
    {
        return style >= 0 && style < xfFormat.size() ? formats.at(xfFormat.at(style)) : formats.at(0);
    }
};

// Reads styles.xml (empty bytes: every cell General).
bool ReadCellStyles(const QByteArray& xml, bool date1904, CellStyles& out, QString* error);

// The _xHHHH_ escapes of spreadsheet strings decoded.
QString DecodeXString(const QString& s);

// The shared string table: each item's text (rich-text runs joined, phonetic guides left out).
bool ReadSharedStrings(const QByteArray& xml, QVector<QString>& out, QString* error);

// The used range of a worksheet as copied text: cells as displayed, joined by tabs (runs of
// tabs folded into one), each row ended by CR LF; cells holding line breaks or tabs quoted.
// Without includeHidden, hidden rows and columns are left out. Empty when no shown cell has text.
// Cells whose row or column lies beyond the sheet's limits are damage of their own: they are
// left out and counted in skippedCells.
bool ReadSheetCellText(const QByteArray& xml, const QVector<QString>& sharedStrings, const CellStyles& styles,
                       bool includeHidden, QString& out, QString* error, int* skippedCells = nullptr);

// Runs of tabs as one tab, tabs at the very end dropped.
QString FoldTabs(const QString& text);

// A cell's text as copying gives it: in quotes (inner quotes doubled, tabs folded) when it
// holds a line break or a tab.
QString QuoteCellText(const QString& text);

} // namespace tw::xlsx
