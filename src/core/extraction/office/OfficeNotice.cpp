// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OfficeNotice.h"

#include "DrawingShapes.h"
#include "settings/Logger.h"
#include "batch/BatchContext.h"

namespace tw {

// The caller owns the flag, one per occasion. It is set before reporting, so the warning counts as
// given even with no host. With OleProcessing set the warning goes to the log, and otherwise to
// the host.
void WarnOnce(BatchContext& ctx, bool& shown, const QString& text)
{
    if (shown)
        return;
    shown = true;
    if (ctx.OleProcessing)
        Logger::Warning(text);
    else if (ctx.host)
        ctx.host->Notice(MessageKind::Warning, text);
}

QString NestedTooDeepWarning()
{
    return QStringLiteral("Shapes nested more than %1 levels deep are not counted.").arg(kMaxShapeNesting);
}

QString EmbeddedObjectWarning()
{
    return QStringLiteral("Embedded OLE object found in the document. The object is not included in the calculations.");
}

} // namespace tw
