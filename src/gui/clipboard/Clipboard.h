// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clipboard: plain text, file lists (text/uri-list), HTML, and saving and restoring every
// format around work that borrows the clipboard.

#include <QString>
#include <QStringList>

namespace tw::gui {

QString GetClipboardPlainText();
// Replaces the clipboard's content by text; false when there is no clipboard.
bool SetClipboardPlainText(const QString& text);
// The local files of the clipboard's file list, in clipboard order (empty without one).
QStringList GetClipboardFileNames();
// Adds html to the clipboard as text/html; what is already there stays.
void PutHtmlOnClipboard(const QString& html);
// Whether "Paste" has something to take: text, or a list of files.
bool ClipboardHasPasteContent();

// Every format of the clipboard copied aside, and put back (the copy is then dropped).
void SaveClipboardFormats();
void RestoreClipboardFormats();

} // namespace tw::gui
