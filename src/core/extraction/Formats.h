// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of document formats: for each, the extensions dispatch gives it, its reader, its
// entry in the file dialogs. Dispatch, the "Add files" dialog's filters and the rows that show
// the word processor's counts all read it; a new format is a reader and one row here.

#include "Extractor.h"
#include "FileText.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tw {

struct FileFormat {
    ExtractionMethod method;
    QString dialogName;          // its filter in the "Add files" dialog ("Microsoft Word")
    QStringList dialogPatterns;  // that filter's patterns ("*.doc*")
    // Dispatch: the upper-cased extensions (dot included) of the format, and the first four
    // characters that also make one of its extensions (".DOC" takes .DOCX, .DOCM...).
    QStringList extensions;
    QStringList prefixes;
    IExtractor* extractor = nullptr;  // reads every file the row takes
    // Office families: the reader of each extension (an empty list takes the others); an
    // extension without one cannot be read (the family's start-failure message).
    std::vector<std::pair<QStringList, IExtractor*>> readers;
    // Extensions whose rows show the word processor's own counts.
    QStringList wordProcessorCounts;
    // A format recognised by its contents too (Android's strings.xml, JSON resources): the row
    // takes a file of its extensions only when this says yes; null takes every file.
    bool (*recognises)(const QString& path) = nullptr;

    bool takes(const QString& upperExt) const;
};

// In dispatch order: a file goes to the first format that takes its extension.
const std::vector<FileFormat>& fileFormats();
// The format of an upper-cased extension ("" included); null: unknown format. A row that looks
// at contents answers only when no other row takes the extension.
const FileFormat* fileFormatFor(const QString& upperExt);
// The format of a file: the first row that takes its extension and, when it looks, its contents.
const FileFormat* fileFormatForFile(const QString& path);
// The same for a path opened under another name (a link), with the extension of the real name.
const FileFormat* fileFormatForFile(const QString& path, const QString& upperExt);
// The "Add files" dialog's filters in Qt's form ("Microsoft Word (*.doc* *.dot* ...)"): all
// supported formats first, then each format, then all files.
QStringList fileDialogFilters();

}  // namespace tw
