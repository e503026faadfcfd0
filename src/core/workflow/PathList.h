// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths on their way into the file list: folder searches and the preparation of dropped,
// pasted or command-line path lists (missing paths and listed files dropped, folders expanded).

#include "workflow/FileList.h"

#include <QSet>
#include <QStringList>

namespace tw {

// The commands that add files; they differ in how a path is compared with the rows' paths.
enum class AddCommand { AddFiles, AddFolder, Drop, PasteFiles };
DuplicateTest duplicateTestFor(AddCommand command);

// Every file under folder (subfolders too when asked), with full paths: a folder's files by
// name, then its subfolders one after another. Hidden entries and linked folders are skipped.
// False (error set) when folder cannot be listed.
bool FindFiles(const QString& folder, bool withSubfolders, QStringList& files, QString* error = nullptr);

struct PreparedPaths {
    QStringList files;         // to be processed, in this order
    QStringList missing;       // neither an existing file nor an existing folder
    QStringList duplicates;    // already the path of a row
    QStringList unsearchable;  // folders that could not be searched
};

// Walks the list: missing paths and paths of rows (listedKeys, as duplicateKey gives them) are
// dropped; a folder is replaced by the files found in it, appended at the end of the list.
PreparedPaths PreparePathList(const QStringList& paths, const QSet<QString>& listedKeys, DuplicateTest test,
                              bool withSubfolders);

} // namespace tw
