// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfDrawing.h"

#include "OdfParts.h"
#include "OdfText.h"
#include "extraction/office/OfficePieces.h"
#include "extraction/office/OoxmlPackage.h"

#include <cstring>

namespace tw::odf {

namespace {

// Deeper than any real document nests its groups and tables.
constexpr int kMaxDepth = 200;

// Compares whole local names, exactly and case-sensitively.
bool is(const char* local, const char* name)
{
    return std::strcmp(local, name) == 0;
}

// Drawing elements that are shapes and may hold paragraphs.
bool isShape(const char* local)
{
    static const char* const kShapes[] = {"custom-shape", "rect", "ellipse", "circle",    "polygon", "regular-polygon",
                                          "polyline",     "path", "line",    "connector", "caption", "measure"};
    for (const char* s : kShapes)
        if (is(local, s))
            return true;
    return false;
}

// The first child element of node with this local name in ns.
pugi::xml_node child(Names& names, const pugi::xml_node& node, Ns ns, const char* local)
{
    return childElement(names, node, ns, local);
}

// Rebuilds the namespace scopes of the element's ancestors, then adds its own declarations, so a
// prefix declared on the element itself is resolved too.
bool isOffice(const pugi::xml_node& element)
{
    Names names = Names::forNode(element);
    names.enter(element);
    return names.ns(element) == Ns::Office;
}

}  // namespace

QString paragraphsText(const pugi::xml_node& container)
{
    return containerText(container, TextConventions::officeTextRange());
}

// A flat file holds the chart document inline as office:document. Otherwise href names a folder of
// the package whose content.xml is parsed into doc, and doc must outlive the node that is
// returned.
pugi::xml_node ChartSource::chartOf(const pugi::xml_node& object, pugi::xml_document& doc) const
{
    Names names = Names::forNode(object);
    names.enter(object);
    pugi::xml_node root = child(names, object, Ns::Office, "document");  // inline, in a flat file
    if (!root) {
        if (!m_package)
            return {};
        QString href = QString::fromUtf8(Names::attr(object, "href").value());
        // "./Object 1" becomes the part "Object 1/content.xml". An empty href, or one containing
        // ".." or ":", is refused.
        if (href.startsWith(QLatin1String("./")))
            href = href.mid(2);
        if (href.isEmpty() || href.contains(QLatin1String("..")) || href.contains(QLatin1Char(':')))
            return {};
        const QString part = href + QStringLiteral("/content.xml");
        if (!m_package->hasPart(part) || !m_package->loadXml(part, doc))
            return {};
        root = doc.document_element();
        // A loaded part is a new document, so the object's ancestors' prefixes no longer apply and
        // the scopes start empty.
        names = Names();
    }
    // The path followed is office:document, then office:body, then office:chart, and finally
    // chart:chart.
    names.enter(root);
    const pugi::xml_node body = child(names, root, Ns::Office, "body");
    names.enter(body);
    const pugi::xml_node office = child(names, body, Ns::Office, "chart");
    names.enter(office);
    return child(names, office, Ns::Chart, "chart");
}

TextPart partOf(DrawingKind kind)
{
    // Placeholders are counted as body text, table cells as tables, and both kinds of chart title
    // as charts. Text boxes, shapes and Fontwork count as shapes.
    switch (kind) {
    case DrawingKind::Placeholder: return TextPart::Body;
    case DrawingKind::TableCell: return TextPart::Tables;
    case DrawingKind::ChartTitle:
    case DrawingKind::ChartAxisTitle: return TextPart::Charts;
    default: return TextPart::Shapes;
    }
}

bool wanted(const DrawingOptions& o, const DrawingPiece& p)
{
    // The group switch is checked before the kind: with grouped off, a text box inside a group is
    // dropped even when textBoxes is on. Chart titles need both charts and their own option.
    if (p.grouped && !o.grouped)
        return false;
    switch (p.kind) {
    case DrawingKind::TextBox: return o.textBoxes;
    case DrawingKind::Placeholder: return o.placeholders;
    case DrawingKind::AutoShape: return o.autoShapes;
    case DrawingKind::WordArt: return o.wordArt;
    case DrawingKind::TableCell: return o.tables;
    case DrawingKind::ChartTitle: return o.charts && o.chartTitles;
    case DrawingKind::ChartAxisTitle: return o.charts && o.chartAxes;
    }
    return false;
}

void DrawingWalk::append(const pugi::xml_node& content, const DrawingOptions& options, const ChartSource& charts,
                         QString& res, int& usefullChars, std::optional<TextPart> part)
{
    // The chart source is passed only when charts are on, so frame() skips objects otherwise. The
    // sink filters pieces with wanted, then sets the text part to the caller's fixed part or to
    // the piece's own before appending.
    DrawingWalk(options.charts ? &charts : nullptr, [&](const DrawingPiece& p) {
        if (!wanted(options, p))
            return;
        const TextPartScope scope(part ? *part : partOf(p.kind));
        AppendPiece(res, usefullChars, p.text);
    }).walk(content);
}

void DrawingWalk::skipTextFrames(const pugi::xml_node& automaticStyles)
{
    // A drawing's style has no parent style; a text frame's derives from a frame style.
    m_skipTextFrames = true;
    // Collects the names of graphic-family automatic styles that have no parent style. With this
    // set filled, frame() skips every frame whose style-name is not in it.
    for (const pugi::xml_node& s : automaticStyles.children()) {
        if (std::strcmp(localPart(s.name()), "style") == 0
            && std::strcmp(Names::attr(s, "family").value(), "graphic") == 0 && !Names::attr(s, "parent-style-name"))
            m_drawingStyles.insert(Names::attr(s, "name").value());
    }
}

void DrawingWalk::walk(const pugi::xml_node& content)
{
    if (!content)
        return;
    Names names = Names::forNode(content);
    names.enter(content);
    visit(content, names, 0, false);
}

void DrawingWalk::visit(const pugi::xml_node& parent, Names& names, int depth, bool grouped)
{
    // Past kMaxDepth the descent stops silently, and deeper content gives no pieces.
    if (depth > kMaxDepth)
        return;
    for (const pugi::xml_node& c : parent.children()) {
        if (c.type() != pugi::node_element)
            continue;
        // Every child that is entered is also left after it is handled, so the namespace scopes
        // stay balanced for its siblings.
        names.enter(c);
        const char* local = localPart(c.name());
        const Ns ns = names.ns(c);
        // draw:g marks everything below it as grouped, and draw:a passes the current group state
        // through. Other draw elements give nothing. Non-draw elements are descended, except
        // comments (which annotationTexts reads) and presentation notes.
        if (ns == Ns::Draw) {
            if (is(local, "g"))
                visit(c, names, depth + 1, true);
            else if (is(local, "frame"))
                frame(c, names, grouped);
            else if (isShape(local))
                shape(c, local, grouped);
            else if (is(local, "a"))
                visit(c, names, depth + 1, grouped);
        } else if (!(ns == Ns::Office && is(local, "annotation")) && !(ns == Ns::Presentation && is(local, "notes"))) {
            visit(c, names, depth + 1, grouped);  // paragraphs, tables, rows, cells, the shapes of a sheet
        }
        names.leave(c);
    }
}

void DrawingWalk::frame(const pugi::xml_node& frame, Names& names, bool grouped)
{
    if (m_skipTextFrames && m_drawingStyles.count(Names::attr(frame, "style-name").value()) == 0)
        return;  // a text frame: read with the text document's frames
    // Any class attribute marks a frame of the slide's layout, so its text box becomes a
    // Placeholder rather than a TextBox.
    const bool placeholder = !Names::attr(frame, "class").empty();  // presentation:class
    for (const pugi::xml_node& c : frame.children()) {
        if (c.type() != pugi::node_element)
            continue;
        names.enter(c);
        const char* local = localPart(c.name());
        const Ns ns = names.ns(c);
        // svg:title and svg:desc are skipped and do not count as the frame's first content.
        if (ns == Ns::Svg) {  // its name and description
            names.leave(c);
            continue;
        }
        // When the first content is something else (an image, say), or an object while charts are
        // off, the frame gives nothing.
        if (ns == Ns::Draw && is(local, "text-box"))
            m_sink({placeholder ? DrawingKind::Placeholder : DrawingKind::TextBox, grouped, paragraphsText(c)});
        else if (ns == Ns::Draw && is(local, "object") && m_charts)
            chart(c, grouped);
        else if (ns == Ns::Table && is(local, "table"))
            tableCells(c, 0, grouped);
        names.leave(c);
        break;  // a frame shows its first content; the others are replacements
    }
}

void DrawingWalk::tableCells(const pugi::xml_node& parent, int depth, bool grouped)
{
    // Row by row (also in header rows and row groups), each cell a piece.
    if (depth > kMaxDepth)
        return;
    // Matches local names only, whatever their namespace. The exact compare leaves out
    // covered-table-cell, and a cell's whole text, nested tables included, comes from
    // paragraphsText.
    for (const pugi::xml_node& c : parent.children()) {
        const char* local = localPart(c.name());
        if (is(local, "table-cell"))
            m_sink({DrawingKind::TableCell, grouped, paragraphsText(c)});
        else if (is(local, "table-row") || is(local, "table-rows") || is(local, "table-header-rows")
                 || is(local, "table-row-group"))
            tableCells(c, depth + 1, grouped);
    }
}

void DrawingWalk::shape(const pugi::xml_node& shape, const char* local, bool grouped)
{
    bool fontwork = false;
    // A custom shape is Fontwork when an enhanced-geometry child has text-path="true". If there
    // are several such children, the last one decides.
    if (is(local, "custom-shape")) {
        for (const pugi::xml_node& c : shape.children())
            if (std::strcmp(localPart(c.name()), "enhanced-geometry") == 0)
                fontwork = std::strcmp(Names::attr(c, "text-path").value(), "true") == 0;
    }
    const QString text = paragraphsText(shape);
    if (!text.isEmpty())  // lines and plain shapes hold no text
        m_sink({fontwork ? DrawingKind::WordArt : DrawingKind::AutoShape, grouped, text});
}

void DrawingWalk::chart(const pugi::xml_node& object, bool grouped)
{
    pugi::xml_document doc;
    // doc is local, so a loaded chart part lives only for this call. The sink receives the text
    // before doc goes away.
    const pugi::xml_node chart = m_charts->chartOf(object, doc);
    if (!chart)
        return;
    Names names = Names::forNode(chart);
    names.enter(chart);
    for (const pugi::xml_node& c : chart.children()) {
        names.enter(c);
        const char* local = localPart(c.name());
        // Only chart-namespace children are read: titles and subtitles directly under chart:chart,
        // and axis titles from plot-area/axis/title. Legends, series and the rest give nothing.
        if (names.ns(c) == Ns::Chart) {
            if (is(local, "title") || is(local, "subtitle")) {
                m_sink({DrawingKind::ChartTitle, grouped, paragraphsText(c)});
            } else if (is(local, "plot-area")) {
                for (const pugi::xml_node& axis : c.children()) {
                    if (std::strcmp(localPart(axis.name()), "axis") != 0)
                        continue;
                    for (const pugi::xml_node& t : axis.children())
                        if (std::strcmp(localPart(t.name()), "title") == 0)
                            m_sink({DrawingKind::ChartAxisTitle, grouped, paragraphsText(t)});
                }
            }
        }
        names.leave(c);
    }
}

QStringList annotationTexts(const pugi::xml_node& content)
{
    QStringList out;
    if (!content)
        return out;
    // Without recursion: a spreadsheet's cells are many and deep in rows and groups.
    pugi::xml_node n = content.first_child();
    while (n && n != content) {
        if (n.type() == pugi::node_element && std::strcmp(localPart(n.name()), "annotation") == 0 && isOffice(n)) {
            out << paragraphsText(n);
        } else if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != content && !n.next_sibling())
            n = n.parent();
        if (n && n != content)
            n = n.next_sibling();
    }
    return out;
}

}  // namespace tw::odf
