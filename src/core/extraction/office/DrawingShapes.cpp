// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingShapes.h"
#include "XmlNodes.h"

#include "SmartArt.h"


namespace tw {

namespace {

// Groups nested deeper than this are damaged or hostile; what lies below is left out.
constexpr int kMaxDepth = kMaxShapeNesting;



// Attribute by local name ("r:id", "r:dm" -> "id", "dm").

// The non-visual properties block of a shape (nvSpPr, nvGrpSpPr, nvGraphicFramePr, nvPicPr...).
pugi::xml_node nonVisual(const pugi::xml_node& shape)
{
    // Takes the first child whose local name starts with "nv", whatever follows, and gives an
    // empty node when the shape has none.
    for (pugi::xml_node c : shape.children())
        if (std::strncmp(localName(c), "nv", 2) == 0)
            return c;
    return {};
}

// Walks from the non-visual block to nvPr and then to ph, so only a shape that carries a ph
// element yields a non-empty node.
pugi::xml_node placeholderOf(const pugi::xml_node& shape)
{
    return childLocal(childLocal(nonVisual(shape), "nvPr"), "ph");
}

bool isShapeElement(const pugi::xml_node& n)
{
    // These are the elements counted as shapes when a Choice branch is tested, so the wrapper and
    // anchor elements count too.
    static const char* const names[] = {"sp", "grpSp", "graphicFrame", "cxnSp", "pic", "contentPart",
                                        "AlternateContent", "twoCellAnchor", "oneCellAnchor",
                                        "absoluteAnchor", "relSizeAnchor", "absSizeAnchor"};
    for (const char* name : names)
        if (isLocal(n, name))
            return true;
    return false;
}

// Markup-compatibility blocks: the first choice that holds shapes, else the fallback.
pugi::xml_node chosenContent(const pugi::xml_node& alternate)
{
    pugi::xml_node fallback;
    // A Fallback is only remembered, so order does not matter. For Choice (no shapes), Fallback,
    // Choice (sp), the second Choice is taken.
    for (pugi::xml_node branch : alternate.children()) {
        if (isLocal(branch, "Fallback")) {
            fallback = branch;
            continue;
        }
        if (!isLocal(branch, "Choice"))
            continue;
        for (pugi::xml_node c : branch.children())
            if (isShapeElement(c))
                return branch;
    }
    // When there is neither a Choice with shapes nor a Fallback, this is an empty node, and
    // readShapes then walks no children.
    return fallback;
}

bool isWordArt(const pugi::xml_node& txBody)
{
    const pugi::xml_node bodyPr = childLocal(txBody, "bodyPr");
    if (attrTrue(bodyPr, "fromWordArt"))
        return true;
    const pugi::xml_node warp = childLocal(bodyPr, "prstTxWarp");
    // A text warp preset also marks WordArt, unless the preset is "textNoShape"; a bodyPr without
    // prstTxWarp is not WordArt.
    return warp && std::strcmp(warp.attribute("prst").value(), "textNoShape") != 0;
}

void readTable(const pugi::xml_node& tbl, DrawingShape& s)
{
    s.hasTable = true;
    // The column count comes from the gridCol entries, and cells beyond it are dropped. With a
    // grid of 3 and a row of 4 tc, the row keeps the first 3.
    int columns = 0;
    for (pugi::xml_node g : childLocal(tbl, "tblGrid").children())
        if (isLocal(g, "gridCol"))
            ++columns;
    for (pugi::xml_node tr : tbl.children()) {
        if (!isLocal(tr, "tr"))
            continue;
        QStringList row;
        for (pugi::xml_node tc : tr.children()) {
            if (isLocal(tc, "tc") && row.size() < columns)
                row << DrawingTextBody(childLocal(tc, "txBody"));
        }
        // Every tr adds a row, even one without cells.
        s.table.push_back(row);
    }
}

void readGraphicFrame(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& frame, DrawingShape& s)
{
    const pugi::xml_node data = childLocal(childLocal(frame, "graphic"), "graphicData");
    const QString uri = xmlAttr(data, "uri");
    // The frame's content is chosen by the suffix of the graphicData uri; any other uri leaves the
    // type at Other.
    if (uri.endsWith(QLatin1String("/drawingml/2006/chart"))) {
        s.type = ShapeType::Chart;
        // The chart's r:id is looked up among the owner part's relationships; an unknown id gives
        // an empty target.
        s.chartPart = pkg.relationshipById(ownerPart, QString::fromUtf8(relAttr(childLocal(data, "chart"), "id"))).target;
    } else if (uri.endsWith(QLatin1String("/drawingml/2006/diagram"))) {
        s.type = ShapeType::Diagram;
        s.diagramPart = DiagramDataPart(pkg, ownerPart, childLocal(data, "relIds"));
    } else if (uri.endsWith(QLatin1String("/drawingml/2006/table"))) {
        s.type = ShapeType::Table;
        readTable(childLocal(data, "tbl"), s);
    } else if (uri.endsWith(QLatin1String("/presentationml/2006/ole"))) {
        s.type = ShapeType::EmbeddedObject;
    }
}

void readShapes(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& tree,
                QVector<DrawingShape>& out, int depth);

void readShape(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& n,
               QVector<DrawingShape>& out, int depth)
{
    // Anchors and alternate content are only wrappers: their shapes go into the same out list one
    // level deeper, and no shape stands for the wrapper itself.
    if (isLocal(n, "AlternateContent") || isLocal(n, "twoCellAnchor") || isLocal(n, "oneCellAnchor") || isLocal(n, "absoluteAnchor")
        || isLocal(n, "relSizeAnchor") || isLocal(n, "absSizeAnchor")) {
        const pugi::xml_node inner = isLocal(n, "AlternateContent") ? chosenContent(n) : n;
        readShapes(pkg, ownerPart, inner, out, depth + 1);
        return;
    }
    DrawingShape s;
    // The placeholder is looked up for every element kind, because it is applied again after the
    // type is chosen.
    const pugi::xml_node ph = placeholderOf(n);
    if (isLocal(n, "sp")) {
        const pugi::xml_node txBody = childLocal(n, "txBody");
        const pugi::xml_node cNvSpPr = childLocal(nonVisual(n), "cNvSpPr");
        s.hasTextFrame = true;
        s.text = DrawingTextBody(txBody);
        // The first match wins, in this order: placeholder, WordArt, text box, custom geometry,
        // and otherwise AutoShape.
        if (ph)
            s.type = ShapeType::Placeholder;
        else if (isWordArt(txBody))
            s.type = ShapeType::TextEffect;
        else if (attrTrue(cNvSpPr, "txBox"))
            s.type = ShapeType::TextBox;
        else if (childLocal(childLocal(n, "spPr"), "custGeom"))
            s.type = ShapeType::Freeform;
        else
            s.type = ShapeType::AutoShape;
    } else if (isLocal(n, "grpSp")) {
        s.type = ShapeType::Group;
        // Members are read into the group itself, and depth + 1 counts this level against
        // kMaxDepth.
        readShapes(pkg, ownerPart, n, s.members, depth + 1);
    } else if (isLocal(n, "graphicFrame")) {
        readGraphicFrame(pkg, ownerPart, n, s);
    } else if (isLocal(n, "cxnSp")) {
        s.type = ShapeType::Line;
    } else if (isLocal(n, "pic")) {
        s.type = ShapeType::Picture;
    } else if (!isLocal(n, "contentPart")) {
        return;  // not a shape (properties of the tree itself)
    }
    // This overrides the type chosen above for any element with ph, so a pic or graphicFrame
    // placeholder also becomes Placeholder.
    if (ph) {
        s.type = ShapeType::Placeholder;
        s.placeholderType = xmlAttr(ph, "type");
        // The slide image of a notes page is a placeholder without a text frame.
        if (s.placeholderType == QLatin1String("sldImg"))
            s.hasTextFrame = false;
    }
    out.push_back(std::move(s));
}

void readShapes(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& tree,
                QVector<DrawingShape>& out, int depth)
{
    // Every wrapper and group adds one level. Past kMaxDepth, one NestedTooDeep entry stands for
    // the whole subtree, and only when the subtree has children.
    if (depth > kMaxDepth) {
        if (tree.first_child()) {
            DrawingShape s;
            s.type = ShapeType::NestedTooDeep;
            out.push_back(std::move(s));
        }
        return;
    }
    for (pugi::xml_node n : tree.children())
        readShape(pkg, ownerPart, n, out, depth);
}

} // namespace

void ReadDrawingShapes(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& tree,
                       QVector<DrawingShape>& out)
{
    readShapes(pkg, ownerPart, tree, out, 0);
}

void UngroupAll(QVector<DrawingShape>& shapes)
{
    // A list without groups is left untouched.
    bool anyGroup = false;
    for (const DrawingShape& s : shapes)
        anyGroup = anyGroup || s.type == ShapeType::Group;
    if (!anyGroup)
        return;
    // Depth-first with an explicit stack, so deep nesting costs no recursion.
    QVector<DrawingShape> flat;
    struct Frame {
        QVector<DrawingShape> list;
        int next = 0;
    };
    QVector<Frame> stack;
    // The whole list moves into the first frame, and shapes is refilled only at the end.
    stack.push_back({std::move(shapes), 0});
    while (!stack.isEmpty()) {
        // Members are moved out of s before push_back, because pushing may move the frames that f
        // and s refer to.
        Frame& f = stack.last();
        if (f.next >= f.list.size()) {
            stack.removeLast();
            continue;
        }
        DrawingShape& s = f.list[f.next++];
        // A group's members become a new frame that is walked before the group's later siblings,
        // and the group itself is dropped. So [A, G{B, C}, D] becomes [A, B, C, D].
        if (s.type == ShapeType::Group) {
            QVector<DrawingShape> members = std::move(s.members);
            stack.push_back({std::move(members), 0});
        } else {
            flat.push_back(std::move(s));
        }
    }
    shapes = std::move(flat);
}

} // namespace tw
