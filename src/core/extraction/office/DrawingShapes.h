// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shapes of a DrawingML shape tree (a slide's spTree, a worksheet drawing, a chart's
// user shapes) as the office object models present them: a type code per shape, its text
// frame, group members, and what a graphic frame holds (chart, diagram, table).

#include "OoxmlPackage.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tw {

// Shape type codes, numbered as the office object models number them.
namespace ShapeType {
constexpr int Other = 0;
constexpr int AutoShape = 1;
constexpr int Chart = 3;
constexpr int Freeform = 5;
constexpr int Group = 6;
constexpr int EmbeddedObject = 7;
constexpr int Line = 9;
constexpr int Picture = 13;
constexpr int Placeholder = 14;
constexpr int TextEffect = 15;
constexpr int TextBox = 17;
constexpr int Table = 19;
constexpr int Diagram = 21;
constexpr int NestedTooDeep = -1;  // stands for shapes below kMaxShapeNesting levels: not read
} // namespace ShapeType

// Groups, anchors and alternate content nest at most this deep; what lies deeper is left out
// (and stood for by one NestedTooDeep shape, so the walk can say so).
constexpr int kMaxShapeNesting = 64;

struct DrawingShape {
    int type = ShapeType::Other;
    bool hasTextFrame = false;
    QString text;             // paragraphs joined by "\r", line breaks as U+000B
    QString placeholderType;  // type of a placeholder ("title", "body", "sldImg"...)
    QString diagramPart;      // data part of a diagram held by the frame
    QString chartPart;        // chart part held by the frame
    bool hasTable = false;
    QVector<QStringList> table;  // cell texts row by row, each row as wide as the grid
    QVector<DrawingShape> members;  // group members in z-order
};

// Reads the shapes below tree (spTree, grpSp, xdr:wsDr with its anchors, c:userShapes) in
// z-order. ownerPart resolves the relationships of charts and diagrams.
void ReadDrawingShapes(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& tree,
                       QVector<DrawingShape>& out);

// Dissolves every group, nested ones included: the members take the group's place.
void UngroupAll(QVector<DrawingShape>& shapes);

// Number of members a group has (0 for a shape that is no group).
inline int GroupItemsCount(const DrawingShape& s) { return s.type == ShapeType::Group ? int(s.members.size()) : 0; }

} // namespace tw
