// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of an export of extracted text, file after file.

#include <QString>

namespace tw {

// next after the texts of the files before it, on a line of its own: the last word of one file
// never runs into the first word of the next.
void AppendExportedText(QString& all, const QString& next);

}  // namespace tw
