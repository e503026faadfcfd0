// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program sources are counted on their translatable text: string literals and comments, cut out
// with a small delimiter scan (one delimiter family for Pascal-like files, one for C-like files).

#include <QString>
#include <QStringList>

namespace tw {

// 1-based position of the upper-cased extension (dot included) in the table of program source
// extensions (.PAS .DPR .DPK .DFM .XFM .C .CPP .PHP .JAVA .JS); 0 when it is not a source.
int IsProgramSourceExtension(const QString& ext);
// That table, in its order.
QStringList ProgramSourceExtensions();

// Which kinds of piece are kept ("Analyze string constants", "Analyze comments").
struct SourceTextOptions {
    bool strings = true;
    bool comments = true;
};

// Appends every kept string literal and comment of the source text s to res, each followed by
// U+0000 U+0020, and adds 2 to usefullChars per piece. The family follows from ext.
void ExtractTextFromProgramSource(QString& res, QStringView s, const QString& ext, int& usefullChars,
                                  const SourceTextOptions& options = {});

} // namespace tw
