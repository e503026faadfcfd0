// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening files, folders and web addresses through the desktop.

#include <QString>

namespace tw::gui {

// A file, document or web address in the desktop's default application ("open"). A relative
// path is taken relative to the program's folder; an address with a scheme stays as it is.
bool openInDesktop(const QString& target);
// A folder in the desktop's file browser (relative: the program's folder).
bool openFolderWindow(const QString& folder);
// A text file ("edit"): in the user's editor ($VISUAL, else $EDITOR; run without a shell, the
// path one argument of its own), else in the desktop's default application. Relative: the
// program's folder.
bool editInDesktop(const QString& file);

// Test hook: while set, targets are handed to it instead of the desktop.
void setDesktopOpener(bool (*opener)(const QString& url));

} // namespace tw::gui
