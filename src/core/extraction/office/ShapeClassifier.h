// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a drawing is, in the terms the shape walks test: its Office shape type code, where its
// text lives, and the members of groups, found without reading the text yet. Covers the
// drawing markup of word processing documents (wp:inline/wp:anchor, wps shapes, wpg groups,
// wpc canvases), DrawingML frames, and VML (legacy shapes, OLE objects, fallbacks).
// (Sheets and slides read their DrawingML shape trees with DrawingShapes.h.)

#include "OoxmlPackage.h"

#include <QString>
#include <QVector>
#include <functional>

namespace tw {

// Office shape type codes (the values of a shape's Type).
namespace MsoShapeType {
enum : int {
    Unknown = 0,
    AutoShape = 1,
    Callout = 2,
    Chart = 3,
    Freeform = 5,
    Group = 6,
    EmbeddedOLEObject = 7,
    Line = 9,
    LinkedOLEObject = 10,
    OLEControlObject = 12,
    Picture = 13,
    Placeholder = 14,
    TextEffect = 15,
    TextBox = 17,
    Table = 19,
    Canvas = 20,
    Diagram = 21,
    Ink = 22,
};
}

struct ClassifiedShape {
    int type = MsoShapeType::Unknown;
    pugi::xml_node element;        // the shape's own element (wsp, sp, pic, v:shape, w:object...)
    pugi::xml_node textBody;       // DrawingML text body (txBody) of shapes in sheets and slides
    pugi::xml_node wordTextBox;    // w:txbxContent of a Word text box or shape with text
    QString textEffect;            // text of a legacy WordArt (VML text path)
    pugi::xml_node diagramRelIds;  // dgm:relIds of a SmartArt diagram
    pugi::xml_node chart;          // the chart reference of a chart frame
    pugi::xml_node table;          // a:tbl of a table frame
    bool warpedText = false;       // DrawingML text on a path (WordArt transform)

    bool isGroup() const { return type == MsoShapeType::Group || type == MsoShapeType::Canvas; }
};

// The branch of an mc:AlternateContent that a current Office reads: the first mc:Choice whose
// required namespaces it knows, else mc:Fallback. Null when there is neither.
pugi::xml_node ChooseAlternateContent(const pugi::xml_node& alternateContent);

// DrawingML: a shape element (sp, wsp, pic, grpSp, wgp, wpc, graphicFrame, cxnSp, contentPart),
// an a:graphic, or a Word wrapper (wp:inline, wp:anchor). Anything else gives type Unknown.
ClassifiedShape ClassifyDrawingML(const pugi::xml_node& element);

// VML: a shape element (v:shape, v:rect, v:oval, v:group, v:image...) or a Word w:object
// (an OLE object or control with its VML picture).
ClassifiedShape ClassifyVml(const pugi::xml_node& element);

// Whether an element of a w:pict or v:group is a VML shape (v:shapetype and the like are not).
bool IsVmlShapeElement(const pugi::xml_node& element);

// Whether a VML shape floats over the text (its style positions it absolutely) rather than
// sitting in the line of text.
bool IsVmlFloating(const pugi::xml_node& element);

// The direct members of a group or canvas in document order, alternate content resolved.
QVector<ClassifiedShape> GroupMembers(const ClassifiedShape& group);

// Dissolves groups the way repeated ungrouping does: each group is replaced, in place, by its
// members, groups among them dissolved too. Iterative, so deep nesting costs no stack.
// stop is asked before each group is dissolved; when it answers true, the result so far is
// returned and *stopped (if given) is set.
QVector<ClassifiedShape> UngroupShapes(const QVector<ClassifiedShape>& shapes, const std::function<bool()>& stop = {},
                                    bool* stopped = nullptr);

} // namespace tw
