// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmartArt.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// Compares local names, so "a:p" and "p" both match "p".
bool is(const pugi::xml_node& n, const char* local) { return std::strcmp(localName(n), local) == 0; }

// The first child with that local name, or a null node.
pugi::xml_node child(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c : n.children())
        if (is(c, local))
            return c;
    return {};
}

// Text of a:t inside runs and fields; a:br becomes a vertical tab and a:tab a tab, other children
// such as run properties add nothing.
void appendRunText(const pugi::xml_node& p, QString& out)
{
    for (pugi::xml_node r : p.children()) {
        if (is(r, "r") || is(r, "fld")) {
            for (pugi::xml_node t : r.children())
                if (is(t, "t"))
                    out += QString::fromUtf8(t.child_value());
        } else if (is(r, "br")) {
            out += QChar(0x000B);
        } else if (is(r, "tab")) {
            out += QLatin1Char('\t');
        }
    }
}

} // namespace

// Paragraphs are joined by carriage returns with none at the end: paragraphs "A", "", "B" give
// "A\r\rB", one empty paragraph gives "", and two give a lone "\r".
QString DrawingTextBody(const pugi::xml_node& body)
{
    QString out;
    bool first = true;
    for (pugi::xml_node p : body.children()) {
        if (!is(p, "p"))
            continue;
        if (!first)
            out += QLatin1Char('\r');
        first = false;
        appendRunText(p, out);
    }
    return out;
}

// Finds the attribute with local name dm and resolves its id through the owner part's
// relationships; with no dm attribute the result is empty.
QString DiagramDataPart(const OoxmlPackage& pkg, const QString& ownerPart, const pugi::xml_node& relIds)
{
    for (pugi::xml_attribute a : relIds.attributes()) {
        const char* name = a.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, "dm") == 0)
            return pkg.relationshipById(ownerPart, QString::fromUtf8(a.value())).target;
    }
    return {};
}

bool ReadDiagramData(const OoxmlPackage& pkg, const QString& dataPart, DiagramNode& root, QString* error)
{
    // Reset first, so a failure leaves an empty tree.
    root = DiagramNode();
    pugi::xml_document doc;
    if (!pkg.loadXml(dataPart, doc, error))
        return false;
    const pugi::xml_node model = doc.document_element();
    struct Point {
        QString type;
        QString text;
    };
    QHash<QString, Point> points;
    QString docId;
    for (pugi::xml_node pt : child(model, "ptLst").children()) {
        if (!is(pt, "pt"))
            continue;
        Point p;
        p.type = xmlAttr(pt, "type");
        // A point without a type is taken as an ordinary node.
        if (p.type.isEmpty())
            p.type = QStringLiteral("node");
        if (pugi::xml_node t = child(pt, "t"))
            p.text = DrawingTextBody(t);
        const QString id = xmlAttr(pt, "modelId");
        // The first document point is the root; later ones are ignored as roots.
        if (p.type == QLatin1String("doc") && docId.isEmpty())
            docId = id;
        // A repeated modelId replaces the earlier point.
        points.insert(id, p);
    }
    if (docId.isEmpty()) {
        if (error)
            *error = QStringLiteral("Diagram without a document node");
        return false;
    }
    struct Link {
        QString dest;
        int order;
    };
    QHash<QString, QVector<Link>> childrenOf;
    for (pugi::xml_node cxn : child(model, "cxnLst").children()) {
        if (!is(cxn, "cxn"))
            continue;
        const QString type = xmlAttr(cxn, "type");
        // Only parent-of links build the tree; a link without a type counts as one.
        if (!type.isEmpty() && type != QLatin1String("parOf"))
            continue;
        // A missing srcOrd reads as 0.
        childrenOf[xmlAttr(cxn, "srcId")].push_back({xmlAttr(cxn, "destId"), cxn.attribute("srcOrd").as_int()});
    }
    // The stable sort keeps document order among links with equal srcOrd.
    for (auto& list : childrenOf)
        std::stable_sort(list.begin(), list.end(), [](const Link& a, const Link& b) { return a.order < b.order; });

    // Build iteratively; a node seen twice (a damaged cycle) is not entered again.
    QSet<QString> seen{docId};
    struct Todo {
        DiagramNode* node;
        QString id;
    };
    QVector<Todo> todo{{&root, docId}};
    while (!todo.isEmpty()) {
        const Todo t = todo.takeLast();
        QStringList added;
        for (const Link& l : childrenOf.value(t.id)) {
            const auto it = points.constFind(l.dest);
            // Links to missing points or to points that are not of type node are dropped, together
            // with everything below them.
            if (it == points.constEnd() || it->type != QLatin1String("node") || seen.contains(l.dest))
                continue;
            // Marked when attached, so a point with two parents appears once, under whichever
            // parent is expanded first.
            seen.insert(l.dest);
            DiagramNode n;
            n.text = it->text;
            t.node->children.push_back(n);
            added << l.dest;
        }
        // The children vector is complete now, so the addresses taken here stay valid.
        for (int k = 0; k < added.size(); ++k)
            todo.push_back({&t.node->children[k], added.at(k)});
    }
    return true;
}

} // namespace tw
