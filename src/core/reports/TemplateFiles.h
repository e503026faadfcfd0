// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Report template files in the templates folder: the list the user picks from, loading the
// chosen one, renaming and deleting.

#include <QString>
#include <QStringList>

namespace tw {

extern const QString kDefaultTemplateEntry;  // "<Default template>"
extern const QString kFailedToRenameFile;    // "Failed to rename file!"

// "<Default template>" followed by the *.htm and *.html files directly in folder (hidden ones
// too, any letter case), sorted ignoring case.
QStringList LoadTemplateFiles(const QString& folder);

// The index of the first entry equal to name ignoring case, or -1.
int FindTemplateEntry(const QStringList& entries, const QString& name);

// The entry to select after the list was reloaded: while the new-template dialog is open
// (newTemplateName not empty) the one named like its file, else the previously selected text;
// 0 ("<Default template>") when none matches. Both compare ignoring case.
int EntryToReselect(const QStringList& entries, const QString& previousText, const QString& newTemplateName = QString());

// The entry a user means by name: the entry itself, or name + ".htm" / ".html", ignoring case; -1.
int FindTemplateByName(const QStringList& entries, const QString& name);

// The template text for a list entry: the built-in default for entry 0 (or an empty entry),
// else the file's text. False (text empty, so that reports fall back to the default) when
// the file cannot be read.
bool LoadTemplateText(const QString& folder, const QString& entry, QString& text);

// The entry's name without its extension (from the last "." on), as the rename prompt shows it.
QString TemplateBaseName(const QString& entry);
// 'Rename "<name>" to...'
QString RenamePrompt(const QString& entry);

enum class RenameOutcome { Renamed, Unchanged, Failed };

// Moves entry to newName + ".htm" in the same folder. A new name equal to the entry ignoring
// case changes nothing. A name that is empty or holds a path separator, an existing target or a
// failing move give Failed with the reason in error. newEntry receives the new file name.
RenameOutcome RenameTemplate(const QString& folder, const QString& entry, const QString& newName,
                             QString* newEntry = nullptr, QString* error = nullptr);

// Deletes the entry's file (toTrash: moves it to the desktop's trash, where the user can get it
// back); the default entry is never a file. False when nothing was deleted.
bool DeleteTemplate(const QString& folder, const QString& entry, bool toTrash = false);

// True for a name usable as one file name inside a folder (not empty, no separator, no
// control character, not "." or "..").
bool IsPlainFileName(const QString& name);

} // namespace tw
