// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file so that it appears whole or not at all: the content goes to a temporary
// file beside the target, is flushed to disk, and is then renamed over the target. A full
// disk or a failure half-way leaves the target as it was and no temporary file behind.

#include <QString>

namespace tw {

// Creates an empty, uniquely named temporary file in the folder of target (same file
// system, so the final rename is atomic). Empty result, with error, when that fails. A suffix
// ends the name (".docx": readers that go by the extension take the file as the target).
QString CreateTemporarySibling(const QString& target, QString* error = nullptr, const QString& suffix = QString());

// Flushes temp to disk and renames it to target (replacing target). On failure temp is
// removed and error says why.
bool CommitTemporary(const QString& temp, const QString& target, QString* error = nullptr);

// Copies source to target through a temporary sibling and CommitTemporary.
bool CopyFileCommitted(const QString& source, const QString& target, QString* error = nullptr);

} // namespace tw
