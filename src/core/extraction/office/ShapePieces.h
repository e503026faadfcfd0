#pragma once
// Pieces taken from shapes and diagrams: like any piece, but a text that is exactly one
// carriage return (an empty paragraph) is left out together with its separator.

#include "OfficePieces.h"
#include "SmartArt.h"

namespace tw {

inline bool IsLoneCarriageReturn(const QString& piece)
{
    return piece.size() == 1 && piece.at(0) == QLatin1Char('\r');
}

inline void AppendPieceUnlessLoneCR(QString& res, int& usefullChars, const QString& piece)
{
    if (!IsLoneCarriageReturn(piece))
        AppendPiece(res, usefullChars, piece);
}

// The texts of the nodes below node, depth-first, each node before its own children.
void ProcessChart(const DiagramNode& node, QString& res, int& usefullChars);

} // namespace tw
