// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Columns a text takes in a terminal: wide (East Asian) characters take two, combining marks
// none. Used to align tables and wrap help text; lines that carry file names.

#include <QString>
#include <QTextStream>

namespace tw::cli {

int DisplayWidth(const QString& text);
// text padded with spaces to width columns, on the right (left aligned) or on the left.
QString PadToWidth(const QString& text, int width, bool alignLeft);

// Columns of the terminal on standard output ($COLUMNS when set), 80 when it is none.
int TerminalWidth();

// text and a line break on out. A file name that is not UTF-8 (NativePath.h) keeps its own
// bytes, so that a script can match what it reads to its file.
void WriteNativeLine(QTextStream& out, const QString& text);

} // namespace tw::cli
