// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessChart.h"

#include "OfficePieces.h"

namespace tw {

// Only a text equal to a single carriage return is skipped; a longer text holding one, or an empty
// text, still goes to AppendPiece.
void ProcessChart(const DiagramNode& chart, QString& res, int& usefullChars)
{
    WalkDiagram(chart, [&](const DiagramNode& node) {
        if (node.text != QLatin1String("\r"))
            AppendPiece(res, usefullChars, node.text);
        return true;
    });
}

} // namespace tw
