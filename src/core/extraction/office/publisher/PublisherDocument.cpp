// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublisherDocument.h"

#include "extraction/office/OoxmlPackage.h"
#include "extraction/office/odf/OdfNames.h"
#include "extraction/office/odf/OdfParts.h"
#include "extraction/office/odf/OdfText.h"

#include <cstring>

namespace tw::pub {

using odf::Names;
using odf::Ns;

namespace {

// Compares only the part of the name after any prefix, so the namespace still has to be checked
// separately, as placeholderText does.
bool isLocal(const pugi::xml_node& n, const char* local) { return std::strcmp(odf::localPart(n.name()), local) == 0; }

// Shapes a page can hold (a link around a shape is looked through).
bool isShapeElement(const char* local)
{
    // Matched by local name alone; readShapes accepts a name from this list only when the element
    // is in the Draw namespace. Links (draw:a) and 3D scenes are handled in readShapes.
    static const char* const kShapes[] = {"rect",   "line",      "polyline", "polygon",      "regular-polygon",
                                          "path",   "circle",    "ellipse",  "g",            "page-thumbnail",
                                          "frame",  "measure",   "caption",  "connector",    "control",
                                          "custom-shape"};
    // A linear scan over the sixteen names; any name not listed, including "a", gives false.
    for (const char* s : kShapes)
        if (std::strcmp(local, s) == 0)
            return true;
    return false;
}

// Joins only the direct text and CDATA children, so text inside child elements is left out; an
// element with no text children gives an empty string.
QString childText(const pugi::xml_node& element)
{
    QString text;
    for (const pugi::xml_node& c : element.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += QString::fromUtf8(c.value());
    return text;
}

// What the shape's text frame (or, for WordArt, its text effect) holds.
QString shapeText(Names& names, const pugi::xml_node& shape, const char* local)
{
    const odf::TextConventions conv = odf::TextConventions::officeTextRange();
    // A frame's content sits in a child element: a text box is looked for first, then a table. A
    // frame with neither gives empty text.
    if (std::strcmp(local, "frame") == 0) {
        if (const pugi::xml_node box = odf::childElement(names, shape, Ns::Draw, "text-box"))
            return odf::containerText(box, conv);
        if (odf::childElement(names, shape, Ns::Table, "table"))
            return odf::containerText(shape, conv);  // a table: its cells, row by row
        return QString();                            // a picture or an object
    }
    // These two kinds give no text. Every other shape, including custom shapes and WordArt, has
    // its text read from its own children.
    if (std::strcmp(local, "page-thumbnail") == 0 || std::strcmp(local, "control") == 0)
        return QString();
    return odf::containerText(shape, conv);
}

// A shape counts as WordArt only when its enhanced-geometry child has text-path exactly "true". A
// missing child, a missing attribute or any other value gives false.
bool isWordArt(const Names& names, const pugi::xml_node& shape)
{
    const pugi::xml_node geometry = odf::childElement(names, shape, Ns::Draw, "enhanced-geometry");
    return geometry && std::strcmp(Names::attr(geometry, "text-path").value(), "true") == 0;
}

// The shapes of a page, groups walked without recursion.
void readShapes(const pugi::xml_node& page, Names names, std::vector<Shape>& shapes)
{
    // next is the sibling still to visit at this depth. group is the index in shapes of the group
    // this level belongs to, or -1 at page level.
    struct Level {
        pugi::xml_node next;
        int group;
    };
    std::vector<Level> stack{{page.first_child(), -1}};
    // Holds, level for level with stack, the element that opened each level, so its scope in names
    // can be left when the level runs out. The page is entered by the caller, and names is a copy
    // here.
    std::vector<pugi::xml_node> entered{page};
    while (!stack.empty()) {
        // When a level is used up it is popped and the scope of its element is left. When the page
        // level goes, the loop ends.
        if (!stack.back().next) {
            stack.pop_back();
            names.leave(entered.back());
            entered.pop_back();
            continue;
        }
        const pugi::xml_node n = stack.back().next;
        // The level moves on before the node is handled, so after a pushed child level runs out
        // the walk resumes at this node's sibling.
        stack.back().next = n.next_sibling();
        const int group = stack.back().group;
        if (n.type() != pugi::node_element)
            continue;
        // The element is entered before its namespace is asked, so declarations it makes itself
        // are in scope.
        names.enter(n);
        const char* local = odf::localPart(n.name());
        const Ns ns = names.ns(n);
        // A link is not a shape. Its children are walked with the same group, so a linked shape
        // counts as a direct member of the enclosing group or the page.
        const bool link = ns == Ns::Draw && std::strcmp(local, "a") == 0;
        const bool shape = (ns == Ns::Draw && isShapeElement(local)) || (ns == Ns::Dr3d && std::strcmp(local, "scene") == 0);
        // Any other element is left at once, and nothing inside it is walked.
        if (!link && !shape) {
            names.leave(n);
            continue;
        }
        if (link) {
            stack.push_back({n.first_child(), group});
            entered.push_back(n);
            continue;
        }
        Shape s;
        s.parent = group;
        if (const pugi::xml_node desc = odf::childElement(names, n, Ns::Svg, "desc"))
            s.altText = childText(desc);
        // Only the direct parent group is counted. For example, a page holding g(rect, g(circle))
        // gives [g members 2, rect parent 0, g members 1 parent 0, circle parent 2].
        if (group >= 0)
            ++shapes[size_t(group)].members;
        if (ns == Ns::Draw && std::strcmp(local, "g") == 0) {
            s.kind = Shape::Kind::Group;
            shapes.push_back(s);
            // The group is pushed before its members, so its index precedes theirs. Its scope
            // stays entered until its level is popped.
            stack.push_back({n.first_child(), int(shapes.size()) - 1});
            entered.push_back(n);
            continue;
        }
        // Any other shape is a leaf. Its children are not walked for shapes, only read for text.
        s.kind = isWordArt(names, n) ? Shape::Kind::WordArt : Shape::Kind::Plain;
        s.text = shapeText(names, n, local);
        shapes.push_back(s);
        names.leave(n);
    }
}

// The text of the master page's header or footer placeholder ("" when it has none).
QString placeholderText(Names& names, const pugi::xml_node& master, const char* cls)
{
    // Only direct children of the master page are searched. The first Draw frame whose class
    // equals cls wins, and later ones are ignored.
    for (const pugi::xml_node& c : master.children()) {
        if (c.type() != pugi::node_element || !isLocal(c, "frame") || names.ns(c) != Ns::Draw)
            continue;
        if (std::strcmp(Names::attr(c, "class").value(), cls) == 0)
            return shapeText(names, c, "frame");
    }
    return QString();
}

} // namespace

// doc is reset only inside the other overload, so a package that fails to open leaves doc as it
// was.
bool readPublisherDrawing(const QString& path, Document& doc, QString* error)
{
    OoxmlPackage package;
    return package.open(path, error) && readPublisherDrawing(package, doc, error);
}

bool readPublisherDrawing(const OoxmlPackage& package, Document& doc, QString* error)
{
    // Reset before any check, so every false return leaves an empty document rather than stale
    // pages.
    doc = Document();
    odf::OdfParts parts;
    if (!odf::loadOdfParts(package, parts, error))
        return false;
    Names names;
    names.enter(parts.root);
    names.enter(parts.body);
    // A drawing body is preferred and a presentation body is the fallback; with neither, reading
    // fails.
    pugi::xml_node drawing = odf::childElement(names, parts.body, Ns::Office, "drawing");
    if (!drawing)
        drawing = odf::childElement(names, parts.body, Ns::Office, "presentation");
    if (!drawing) {
        if (error)
            *error = QStringLiteral("The converted document holds no pages");
        return false;
    }
    names.enter(drawing);
    for (const pugi::xml_node& page : drawing.children()) {
        if (page.type() != pugi::node_element || !names.is(page, Ns::Draw, "page"))
            continue;
        names.enter(page);
        Page p;
        // names is passed by value, so the walk's enter and leave calls never disturb the scopes
        // held here.
        readShapes(page, names, p.shapes);
        doc.pages.push_back(std::move(p));
        names.leave(page);
    }

    // Master pages, in their order (the header of page n is that of master page n).
    Names styleNames = Names::forNode(parts.masterStyles);
    styleNames.enter(parts.masterStyles);
    for (const pugi::xml_node& m : parts.masterStyles.children()) {
        if (m.type() != pugi::node_element || !styleNames.is(m, Ns::Style, "master-page"))
            continue;
        styleNames.enter(m);
        // Every master page gives one entry, with empty strings where a placeholder is missing.
        // Pages and master pages are not linked here.
        doc.masterPages.push_back({placeholderText(styleNames, m, "header"), placeholderText(styleNames, m, "footer")});
        styleNames.leave(m);
    }
    // A drawing with no pages still succeeds, with an empty page list.
    return true;
}

} // namespace tw::pub
