// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Warnings of the office readers about text they leave out: shown once per occasion through
// the host, or written to the log for an automation client (never blocked by a dialog).

#include <QString>

namespace tw {

struct BatchContext;

// Warns unless shown is set already; sets it.
void WarnOnce(BatchContext& ctx, bool& shown, const QString& text);

// "Shapes nested more than 64 levels deep are not counted."
QString NestedTooDeepWarning();

// Objects of other programs inside a document (their text is not read).
QString EmbeddedObjectWarning();

} // namespace tw
