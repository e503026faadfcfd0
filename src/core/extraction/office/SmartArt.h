// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SmartArt diagrams: the node tree of a diagram data part (dgm:dataModel), in the order the
// diagram shows it, so that a depth-first walk gives each node before its children.

#include "OoxmlPackage.h"

#include <QString>
#include <QVector>

namespace tw {

struct DiagramNode {
    QString text;  // paragraphs joined by "\r", as a text range gives them
    QVector<DiagramNode> children;
};

// Reads the data part into root (the document node, whose text is empty).
bool ReadDiagramData(const OoxmlPackage& pkg, const QString& dataPart, DiagramNode& root, QString* error = nullptr);

// The data part a graphic frame's dgm:relIds points at: r:dm of relIds, resolved from ownerPart.
QString DiagramDataPart(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& relIds);

// Text of a DrawingML text body (a:txBody / dgm:t / wps:txbx...): a:p paragraphs joined by "\r",
// a:br as U+000B, a:tab as tab, fields (a:fld) by their shown text.
QString DrawingTextBody(const pugi::xml_node& body);

// Visits the nodes below node depth-first, each before its children (iterative: no recursion
// limit on deep trees). visit returns false to stop the walk.
template <typename Visit>
bool WalkDiagram(const DiagramNode& node, Visit&& visit)
{
    struct Frame {
        const DiagramNode* n;
        int next;
    };
    QVector<Frame> stack{{&node, 0}};
    while (!stack.isEmpty()) {
        Frame& f = stack.last();
        if (f.next >= f.n->children.size()) {
            stack.removeLast();
            continue;
        }
        const DiagramNode& child = f.n->children.at(f.next++);
        if (!visit(child))
            return false;
        stack.push_back({&child, 0});
    }
    return true;
}

} // namespace tw
