// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShapeClassifier.h"

#include "XmlNames.h"

#include <QByteArray>
#include <QList>

namespace tw {

namespace {

// The namespace URI bound to prefix where node is, or "" when it is not declared. Office
// declares its namespaces on the root element; the walk up is bounded, so deeply nested
// markup costs no more than a look at the root.
QByteArray namespaceOf(pugi::xml_node node, const QByteArray& prefix)
{
    // For prefix "wps" this looks for the attribute "xmlns:wps".
    const QByteArray attrName = "xmlns:" + prefix;
    // Checks the node itself and at most 63 ancestors; when the walk runs off the document node,
    // node ends null and the root element has already been checked.
    for (int up = 0; node && up < 64; node = node.parent(), ++up) {
        if (const pugi::xml_attribute a = node.attribute(attrName.constData()))
            return QByteArray(a.value());
    }
    // Reached only when the bound stopped the walk: the first element below the document, the root
    // element, gets the last look, and a missing declaration there gives an empty value.
    for (pugi::xml_node top = node ? node.root().first_child() : pugi::xml_node(); top; top = top.next_sibling()) {
        if (top.type() == pugi::node_element)
            return QByteArray(top.attribute(attrName.constData()).value());
    }
    return {};
}

// Namespaces of Office itself: every extension a current Office writes lives below these.
bool isOfficeNamespace(const QByteArray& uri)
{
    // Matching is by prefix, so any URI below these roots counts as understood.
    return uri.startsWith("http://schemas.microsoft.com/office/") || uri.startsWith("http://schemas.openxmlformats.org/")
        || uri.startsWith("urn:schemas-microsoft-com:") || uri.startsWith("http://purl.oclc.org/ooxml/")
        || uri.startsWith("http://schemas.microsoft.com/")
        || uri == "http://www.w3.org/XML/1998/namespace";
}

bool choiceUnderstood(const pugi::xml_node& choice)
{
    // simplified() collapses runs of whitespace, so "wps  wp14" gives two prefixes; an absent or
    // empty Requires gives one empty item, which is skipped, so that Choice is understood.
    const QList<QByteArray> prefixes = QByteArray(attrLocal(choice, "Requires").value()).simplified().split(' ');
    for (const QByteArray& p : prefixes) {
        // An undeclared prefix resolves to "", which matches no Office root, so the Choice is
        // rejected.
        if (!p.isEmpty() && !isOfficeNamespace(namespaceOf(choice, p)))
            return false;
    }
    return true;
}

bool isDrawingMLShapeName(const pugi::xml_node& n)
{
    // graphicFrame is listed so group members can be frames; classifyGraphicContent refuses one
    // nested inside graphic data.
    static const char* const names[] = {"sp", "wsp", "pic", "grpSp", "wgp", "wpc", "graphicFrame", "cxnSp", "contentPart"};
    for (const char* name : names)
        if (isLocal(n, name))
            return true;
    return false;
}

// The element inside a:graphic/a:graphicData that says what the graphic is.
pugi::xml_node graphicContent(const pugi::xml_node& graphic)
{
    // Without graphicData, data is null, the loop never runs and the result is null.
    const pugi::xml_node data = childLocal(graphic, "graphicData");
    for (pugi::xml_node c = data.first_child(); c; c = c.next_sibling()) {
        // Text and comment nodes between elements are passed over.
        if (c.type() != pugi::node_element)
            continue;
        // The first element of the chosen branch is the content; when no branch is chosen or it
        // holds no element, the walk moves on to the next sibling.
        if (isLocal(c, "AlternateContent")) {
            const pugi::xml_node chosen = ChooseAlternateContent(c);
            for (pugi::xml_node cc = chosen.first_child(); cc; cc = cc.next_sibling())
                if (cc.type() == pugi::node_element)
                    return cc;
            continue;
        }
        // The first plain element decides; any later siblings are ignored.
        return c;
    }
    return {};
}

void classifyGraphicContent(const pugi::xml_node& content, ClassifiedShape& s)
{
    // Content matching none of these kinds leaves type Unknown, with element still the frame or
    // graphic.
    if (isLocal(content, "relIds")) {
        s.type = MsoShapeType::Diagram;
        s.diagramRelIds = content;
    } else if (isLocal(content, "chart")) {
        s.type = MsoShapeType::Chart;
        s.chart = content;
    } else if (isLocal(content, "tbl")) {
        s.type = MsoShapeType::Table;
        s.table = content;
    } else if (isLocal(content, "oleObj")) {
        // An OLE object whose markup has a link child is linked, any other is embedded.
        s.type = childLocal(content, "link") ? MsoShapeType::LinkedOLEObject : MsoShapeType::EmbeddedOLEObject;
    } else if (isDrawingMLShapeName(content) && !isLocal(content, "graphicFrame")) {
        // (A frame inside a frame is damaged markup; not following it keeps this flat.)
        s = ClassifyDrawingML(content);
    }
}

// Text box flag and text of a DrawingML shape (Word's wsp or the sp of sheets and slides).
void classifyTextShape(const pugi::xml_node& sp, ClassifiedShape& s)
{
    // Sheet and slide shapes keep cNvSpPr under nvSpPr; Word's wsp has it directly, hence the
    // fallback to sp itself.
    const pugi::xml_node nv = childLocal(sp, "nvSpPr");
    const pugi::xml_node cNvSpPr = childLocal(nv ? nv : sp, "cNvSpPr");
    // The second test requires the attribute to exist, so an absent txBox is false whatever
    // onOffValue makes of it.
    const bool textBox = onOffValue(attrLocal(cNvSpPr, "txBox")) && attrLocal(cNvSpPr, "txBox");
    pugi::xml_node bodyPr;
    // In Word the text sits in txbx/txbxContent with bodyPr as a sibling of txbx; sheets and
    // slides keep bodyPr inside txBody.
    if (const pugi::xml_node txbx = childLocal(sp, "txbx")) {
        s.wordTextBox = childLocal(txbx, "txbxContent");
        bodyPr = childLocal(sp, "bodyPr");
    } else if (const pugi::xml_node txBody = childLocal(sp, "txBody")) {
        s.textBody = txBody;
        bodyPr = childLocal(txBody, "bodyPr");
    } else {
        bodyPr = childLocal(sp, "bodyPr");
    }
    if (const pugi::xml_node warp = childLocal(bodyPr, "prstTxWarp")) {
        const char* prst = attrLocal(warp, "prst").value();
        // Any non-empty preset other than textNoShape counts as warped, e.g. prst="textArchUp"
        // gives true; with no prstTxWarp warpedText keeps false.
        s.warpedText = *prst && std::strcmp(prst, "textNoShape") != 0;
    }
    // Order matters: a placeholder stays Placeholder even with warped text, and TextEffect needs
    // both a warp and a place holding text.
    if (nv && childLocal(childLocal(nv, "nvPr"), "ph"))
        s.type = MsoShapeType::Placeholder;
    else if (s.warpedText && (s.wordTextBox || s.textBody))
        s.type = MsoShapeType::TextEffect;
    else
        s.type = textBox ? MsoShapeType::TextBox : MsoShapeType::AutoShape;
}

} // namespace

pugi::xml_node ChooseAlternateContent(const pugi::xml_node& alternateContent)
{
    pugi::xml_node fallback;
    for (pugi::xml_node c = alternateContent.first_child(); c; c = c.next_sibling()) {
        // The first understood Choice wins at once, even one that comes after a Fallback.
        if (isLocal(c, "Choice") && choiceUnderstood(c))
            return c;
        // Only the first Fallback is kept.
        if (isLocal(c, "Fallback") && !fallback)
            fallback = c;
    }
    return fallback;
}

ClassifiedShape ClassifyDrawingML(const pugi::xml_node& element)
{
    ClassifiedShape s;
    s.element = element;
    // These wrappers hold the a:graphic as a direct child.
    if (isLocal(element, "inline") || isLocal(element, "anchor") || isLocal(element, "graphicFrame")) {
        // What the frame holds decides; a shape inside becomes the element itself.
        classifyGraphicContent(graphicContent(childLocal(element, "graphic")), s);
    } else if (isLocal(element, "graphic")) {
        classifyGraphicContent(graphicContent(element), s);
    } else if (isLocal(element, "sp") || isLocal(element, "wsp")) {
        classifyTextShape(element, s);
    } else if (isLocal(element, "pic")) {
        s.type = MsoShapeType::Picture;
    } else if (isLocal(element, "grpSp") || isLocal(element, "wgp")) {
        s.type = MsoShapeType::Group;
    } else if (isLocal(element, "wpc")) {
        s.type = MsoShapeType::Canvas;
    } else if (isLocal(element, "cxnSp")) {
        // A connector is reported as an AutoShape.
        s.type = MsoShapeType::AutoShape;
    } else if (isLocal(element, "contentPart")) {
        s.type = MsoShapeType::Ink;
    }
    return s;
}

bool IsVmlShapeElement(const pugi::xml_node& element)
{
    // v:group is included, so GroupMembers keeps nested VML groups as members.
    static const char* const names[] = {"shape", "rect",     "roundrect", "oval", "line",
                                        "polyline", "curve", "arc",       "image", "group"};
    for (const char* name : names)
        if (isLocal(element, name))
            return true;
    return false;
}

bool IsVmlFloating(const pugi::xml_node& element)
{
    pugi::xml_node shape = element;
    // For a w:object the first VML shape child carries the style; with none, shape stays null.
    if (isLocal(element, "object")) {
        shape = {};
        for (pugi::xml_node c = element.first_child(); c && !shape; c = c.next_sibling())
            if (IsVmlShapeElement(c))
                shape = c;
    }
    // Lowercasing and dropping spaces lets "POSITION : Absolute" match as "position:absolute".
    QByteArray style = QByteArray(attrLocal(shape, "style").value()).toLower();
    style.replace(' ', "");
    return style.contains("position:absolute");
}

ClassifiedShape ClassifyVml(const pugi::xml_node& element)
{
    ClassifiedShape s;
    s.element = element;
    if (isLocal(element, "object")) {
        // An OLE object or ActiveX control; newer files may hold a DrawingML picture instead.
        if (const pugi::xml_node ole = childLocal(element, "OLEObject")) {
            // Only Type exactly "Link" makes a linked object; any other value, or none, is
            // embedded.
            s.type = std::strcmp(attrLocal(ole, "Type").value(), "Link") == 0 ? MsoShapeType::LinkedOLEObject
                                                                                : MsoShapeType::EmbeddedOLEObject;
        } else if (childLocal(element, "control")) {
            s.type = MsoShapeType::OLEControlObject;
        } else if (const pugi::xml_node drawing = childLocal(element, "drawing")) {
            // The first inline or anchor replaces s entirely, so element becomes that wrapper;
            // with none, the object stays Unknown.
            for (pugi::xml_node c = drawing.first_child(); c; c = c.next_sibling())
                if (isLocal(c, "inline") || isLocal(c, "anchor"))
                    return ClassifyDrawingML(c);
        } else {
            // The recursion ends after one step: "object" is not a VML shape name, so the child
            // never re-enters this branch.
            for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
                if (IsVmlShapeElement(c))
                    return ClassifyVml(c);
        }
        return s;
    }
    if (isLocal(element, "group")) {
        s.type = MsoShapeType::Group;
        return s;
    }
    if (isLocal(element, "image")) {
        s.type = MsoShapeType::Picture;
        return s;
    }
    // Anything that is not a VML shape, such as v:shapetype, stays Unknown.
    if (!IsVmlShapeElement(element))
        return s;
    // A text path decides before a text box or image data.
    if (const pugi::xml_node path = childLocal(element, "textpath")) {
        s.type = MsoShapeType::TextEffect;
        s.textEffect = QString::fromUtf8(attrLocal(path, "string").value());
        return s;
    }
    if (const pugi::xml_node box = childLocal(element, "textbox")) {
        s.wordTextBox = childLocal(box, "txbxContent");
        // The shapetype reference or spt naming type 202 marks a text box; any other shape with a
        // textbox is an AutoShape carrying text.
        const bool textBoxType = std::strcmp(attrLocal(element, "type").value(), "#_x0000_t202") == 0
            || std::strcmp(attrLocal(element, "spt").value(), "202") == 0;
        s.type = textBoxType ? MsoShapeType::TextBox : MsoShapeType::AutoShape;
        return s;
    }
    if (childLocal(element, "imagedata")) {
        s.type = MsoShapeType::Picture;
        return s;
    }
    // rect, oval, arc, polyline, curve and the like become AutoShape.
    s.type = isLocal(element, "line") ? MsoShapeType::Line : MsoShapeType::AutoShape;
    return s;
}

QVector<ClassifiedShape> GroupMembers(const ClassifiedShape& group)
{
    QVector<ClassifiedShape> members;
    if (!group.isGroup())
        return members;
    // Decides which filter applies to children: VML shapes for v:group, DrawingML shape names
    // otherwise.
    const bool vml = isLocal(group.element, "group");  // DrawingML groups are grpSp, wgp or wpc
    // Children in document order; the chosen branch of an alternate content stands in its place.
    QVector<pugi::xml_node> pending{group.element.first_child()};
    while (!pending.isEmpty()) {
        pugi::xml_node& next = pending.last();
        if (!next) {
            pending.removeLast();
            continue;
        }
        const pugi::xml_node c = next;
        // The cursor advances before push_back, because push_back may reallocate and leave the
        // reference next dangling.
        next = c.next_sibling();
        if (isLocal(c, "AlternateContent")) {
            // The chosen branch's children are walked before the remaining siblings, keeping
            // document order; a null branch gives a null cursor that is popped on the next round.
            pending.push_back(ChooseAlternateContent(c).first_child());
        } else if (vml) {
            // Non-shape children of a VML group, such as v:shapetype, are skipped.
            if (IsVmlShapeElement(c))
                members.push_back(ClassifyVml(c));
        } else if (isDrawingMLShapeName(c)) {
            members.push_back(ClassifyDrawingML(c));
        }
    }
    return members;
}

QVector<ClassifiedShape> UngroupShapes(const QVector<ClassifiedShape>& shapes, const std::function<bool()>& stop,
                                    bool* stopped)
{
    if (stopped)
        *stopped = false;
    QVector<ClassifiedShape> out;
    // Only a first guess: dissolved groups can make the result longer.
    out.reserve(shapes.size());
    struct Pending {
        QVector<ClassifiedShape> list;
        int next;
    };
    // Each entry is a list with its cursor; the input list is the bottom entry.
    QVector<Pending> stack{{shapes, 0}};
    while (!stack.isEmpty()) {
        if (stack.last().next >= stack.last().list.size()) {
            stack.removeLast();
            continue;
        }
        // Taken as a copy and the cursor advanced before push_back may reallocate stack.
        const ClassifiedShape s = stack.last().list.at(stack.last().next++);
        if (!s.isGroup()) {
            out.push_back(s);
            continue;
        }
        // stop is asked only on meeting a group, so input without groups never calls it. For [A,
        // G(B, C), D] the result is [A, B, C, D]; stop answering true at G gives [A].
        if (stop && stop()) {
            if (stopped)
                *stopped = true;
            break;
        }
        // A group without members adds nothing.
        stack.push_back({GroupMembers(s), 0});
    }
    return out;
}

} // namespace tw
