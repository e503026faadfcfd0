// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files a command writes, named by its options: checked together before any work starts.

#include <QString>
#include <QTextStream>
#include <QVector>

namespace tw::cli {

struct NamedOutput {
    QString option;  // without dashes: "report", "words"
    QString file;    // empty: not asked for
};

// None may be a folder or, without --force, exist already; no two options may name the same
// file. false with a message on err otherwise.
bool CheckOutputFiles(const QVector<NamedOutput>& outputs, bool force, QTextStream& err);

} // namespace tw::cli

namespace tw::cli {

// How the text files of "count" are written: the program's own UTF-16 (little endian, with a
// byte-order mark) or UTF-8.
enum class TextEncoding { Utf16, Utf8 };

// "utf-16" / "utf-8" (any case, the dash optional); false for anything else.
bool ParseTextEncoding(const QString& name, TextEncoding* encoding);

// Writes text to file whole or not at all. UTF-8 has no byte-order mark, except in HTML,
// where a browser needs it to know the encoding.
bool SaveTextFile(const QString& text, const QString& file, TextEncoding encoding, QString* error);

// A file written in UTF-16 by the core, written again in encoding (nothing to do for UTF-16).
bool ReencodeTextFile(const QString& file, TextEncoding encoding, QString* error);

} // namespace tw::cli
