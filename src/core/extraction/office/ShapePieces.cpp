/*
 * Walks a diagram depth-first and hands each node's text to AppendPieceUnlessLoneCR, so empty
 * paragraphs add nothing.
 */
#include "ShapePieces.h"

namespace tw {

void ProcessChart(const DiagramNode& node, QString& res, int& usefullChars)
{
    WalkDiagram(node, [&](const DiagramNode& child) {
        AppendPieceUnlessLoneCR(res, usefullChars, child.text);
        return true;
    });
}

} // namespace tw
