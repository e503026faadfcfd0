// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LibreOffice's own failure texts ("SfxBaseModel::handleLoadError: 0x0x1000f at ./sfx2/...", a
// library backtrace after a crash) turned into one line a user can act on.

#include <QString>

namespace tw {

// One line for the user: the meaning of a known LibreOffice error code, else the first line
// of details. The full details belong in the log.
QString ConversionFailureText(const QString& details);

// "text (path)": the file named after the message, never glued to it.
QString WithPath(const QString& text, const QString& path);

// True when details carry one of LibreOffice's codes for a password-protected document.
bool IsPasswordFailure(const QString& details);

} // namespace tw
