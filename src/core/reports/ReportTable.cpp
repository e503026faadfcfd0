// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTable.h"

#include "LibXml.h"
#include "ReportResources.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace tw {

namespace {

// Comments the filled report keeps around the document lines (no '%', so no tag can match).
const QString kLinesStartComment = QStringLiteral("tallywise-lines-start");
// The start and end comments let ParseReportTable tell the header rows, the document lines and the
// totals apart. FillReportTableHtml puts them into the template.
const QString kLinesEndComment = QStringLiteral("tallywise-lines-end");

// libxml2's entry points, loaded before any document is parsed (ParseReportTable).
const LibXmlFunctions& xml()
{
    // This dereferences without a check. It may only be used after LibXml() has succeeded, which
    // ParseReportTable checks before parsing.
    return *LibXml();
}

struct DocDeleter {
    // The whole parsed tree is freed when the DocPtr goes out of scope, including on each early
    // return of ParseReportTable.
    void operator()(xmlDoc* d) const { xml().xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

bool isElement(const xmlNode* n, const char* name)
{
    // The name comparison is exact and case-sensitive. libxml2's HTML parser stores element names
    // in lower case, so "TD" in a template still matches "td".
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

bool isOneOf(const xmlNode* n, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (isElement(n, name))
            return true;
    return false;
}

QString attribute(const xmlNode* n, const char* name)
{
    // xmlGetProp returns a copy that the caller must free with xmlFree. A missing attribute gives
    // null and an empty string here.
    xmlChar* v = xml().xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return QString();
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v)).trimmed();
    xml().xmlFree(v);
    return s;
}

QString commentText(const xmlNode* n)
{
    // Nodes that are not comments give an empty string, so they never equal a marker.
    return n->type == XML_COMMENT_NODE && n->content
        ? QString::fromUtf8(reinterpret_cast<const char*>(n->content)).trimmed()
        : QString();
}

// The next node of a pre-order walk of root's subtree; nullptr at its end.
const xmlNode* nextNode(const xmlNode* n, const xmlNode* root, bool descend)
{
    // With descend false, the node's children are skipped. The walk then climbs until an ancestor
    // has a next sibling, stopping at root so it never leaves the subtree; the last node of the
    // subtree gives nullptr.
    if (descend && n->children)
        return n->children;
    while (n && n != root) {
        if (n->next)
            return n->next;
        n = n->parent;
    }
    return nullptr;
}

const xmlNode* findTable(const xmlNode* root)
{
    const xmlNode* firstTable = nullptr;
    // The table around the start marker wins, and its nearest enclosing table is used. Without a
    // marker inside any table, the first table in document order is used.
    for (const xmlNode* n = root; n; n = nextNode(n, root, true)) {
        if (!firstTable && isElement(n, "table"))
            firstTable = n;
        if (commentText(n) == kLinesStartComment) {
            for (const xmlNode* p = n->parent; p; p = p->parent)
                if (isElement(p, "table"))
                    return p;
        }
    }
    return firstTable;
}

int spanValue(const xmlNode* n, const char* name, int max)
{
    bool ok = false;
    const int v = attribute(n, name).toInt(&ok);
    // A missing, non-numeric, zero, negative or 1 value gives 1, and anything larger is capped at
    // max. For example, colspan="500" gives max.
    return ok && v > 1 ? qMin(v, max) : 1;
}

double widthValue(const xmlNode* n)
{
    QString w = attribute(n, "width");
    // The "px" and "%" units are stripped, so "120px" reads as 120 and "30%" reads as 30. A value
    // that is not positive or not a number gives 0, which means no width.
    w.remove(QStringLiteral("px"), Qt::CaseInsensitive).remove(QLatin1Char('%'));
    bool ok = false;
    const double v = w.trimmed().toDouble(&ok);
    return ok && v > 0 ? v : 0;
}

bool alignFrom(const xmlNode* n, ReportTableCell::Align& align)
{
    QString a = attribute(n, "align").toLower();
    // An inline text-align wins over the attribute, as in a browser.
    const QString style = attribute(n, "style").toLower();
    // The last text-align in the style is used, so a later declaration wins over an earlier one.
    // Its value runs from the colon to the next ';'.
    const qsizetype p = style.lastIndexOf(QLatin1String("text-align"));
    if (p >= 0) {
        const qsizetype colon = style.indexOf(QLatin1Char(':'), p);
        if (colon > 0)
            a = style.mid(colon + 1).section(QLatin1Char(';'), 0, 0).remove(QLatin1String("!important")).trimmed();
    }
    // "middle" counts as center and "justify" as left. Any other value leaves align as it was and
    // returns false, so the caller's default stands.
    if (a == QLatin1String("center") || a == QLatin1String("middle"))
        align = ReportTableCell::Align::Center;
    else if (a == QLatin1String("right"))
        align = ReportTableCell::Align::Right;
    else if (a == QLatin1String("left") || a == QLatin1String("justify"))
        align = ReportTableCell::Align::Left;
    else
        return false;
    return true;
}

// Collects a cell's text as a browser lays it out: white space collapsed, line breaks at
// <br> and around blocks, bold and italic from the elements around the text.
class CellText {
public:
    // m_bold and m_italic count the open bold and italic elements around the text. A th cell
    // starts at 1, so its whole text is bold.
    explicit CellText(bool bold) : m_bold(bold ? 1 : 0) {}

    void walk(const xmlNode* cell)
    {
        // The walk is an iterative pre-order walk. enter runs on the way down and leave runs for
        // every node on the way up, including nodes whose children were skipped. The climb stops
        // at cell.
        const xmlNode* n = cell->children;
        while (n) {
            const bool descend = enter(n);
            if (descend && n->children) {
                n = n->children;
                continue;
            }
            while (n) {
                leave(n);
                if (n->next) {
                    n = n->next;
                    break;
                }
                n = n->parent;
                if (n == cell)
                    n = nullptr;
            }
        }
        endLine();
        // Trailing line breaks are removed, so a cell ending in <br> or a block has no empty last
        // line.
        while (!m_segments.isEmpty() && m_segments.last().text == QLatin1String("\n"))
            m_segments.removeLast();
        // A cell of no-break spaces only (the usual "&nbsp;" of an empty HTML cell) is empty.
        bool blank = true;
        // A cell that has no segments at all also counts as blank.
        for (const ReportTableSegment& seg : m_segments)
            for (const QChar c : seg.text)
                blank = blank && (c == QChar(0xA0) || c.isSpace());
        if (blank)
            m_segments.clear();
    }

    QVector<ReportTableSegment> segments() const { return m_segments; }

private:
    static bool isBlock(const xmlNode* n)
    {
        return isOneOf(n, {"p", "div", "li", "ul", "ol", "table", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                           "blockquote", "pre", "dl", "dt", "dd", "hr", "address", "center", "form", "fieldset"});
    }
    static bool isBold(const xmlNode* n) { return isOneOf(n, {"b", "strong", "th", "h1", "h2", "h3", "h4", "h5", "h6"}); }
    static bool isItalic(const xmlNode* n) { return isOneOf(n, {"i", "em", "cite", "var"}); }

    // True when the walk goes into the node's children.
    bool enter(const xmlNode* n)
    {
        // Text and CDATA nodes add their text. They have no children to enter.
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            addText(QString::fromUtf8(reinterpret_cast<const char*>(n->content)));
            return false;
        }
        if (n->type != XML_ELEMENT_NODE)
            return false;
        // These elements are skipped with all their contents. leave skips them too, so the bold
        // and italic counters stay balanced.
        if (isOneOf(n, {"script", "style", "head", "title", "select", "noscript"}))
            return false;
        // Unlike softBreak, <br> breaks even at the start of a line, so "a<br><br>b" keeps an
        // empty line between a and b.
        if (isElement(n, "br")) {
            endLine();
            m_segments.push_back({QStringLiteral("\n"), false, false});
            m_atLineStart = true;
        } else if (isBlock(n)) {
            softBreak();
        } else if (isOneOf(n, {"td", "th"}) && !m_atLineStart) {
            addText(QStringLiteral(" "));
        }
        // The booleans add 0 or 1, so nested bold elements count twice, and the text stays bold
        // until both have closed.
        m_bold += isBold(n);
        m_italic += isItalic(n);
        return true;
    }

    void leave(const xmlNode* n)
    {
        if (n->type != XML_ELEMENT_NODE || isOneOf(n, {"script", "style", "head", "title", "select", "noscript"}))
            return;
        // leave undoes what enter added, then ends the line after a block element.
        m_bold -= isBold(n);
        m_italic -= isItalic(n);
        if (isBlock(n))
            softBreak();
    }

    void addText(QString text)
    {
        // Collapse runs of HTML white space (not the no-break space) into one space.
        QString collapsed;
        collapsed.reserve(text.size());
        // A run at the start of a line or after a trailing space drops its leading white space, so
        // the texts "a " and " b" give "a b".
        bool space = m_atLineStart || m_lastSpace;
        for (const QChar c : text) {
            const bool ws = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
                || c == QLatin1Char('\r') || c == QLatin1Char('\f');
            if (ws) {
                if (!space)
                    collapsed += QLatin1Char(' ');
                space = true;
            } else {
                collapsed += c;
                space = false;
            }
        }
        // A text of white space only that collapses to nothing changes no state at all.
        if (collapsed.isEmpty())
            return;
        m_lastSpace = space;
        m_atLineStart = false;
        const bool bold = m_bold > 0, italic = m_italic > 0;
        // Text of the same style joins the last segment, so "a" then "b", both plain, give "ab". A
        // "\n" segment is never extended.
        if (!m_segments.isEmpty() && m_segments.last().bold == bold && m_segments.last().italic == italic
            && m_segments.last().text != QLatin1String("\n"))
            m_segments.last().text += collapsed;
        else
            m_segments.push_back({collapsed, bold, italic});
    }

    // The end of a line drops the space a collapsed run left at its end.
    void endLine()
    {
        // Only one space can end a segment, because collapsing never leaves two.
        if (!m_segments.isEmpty() && m_segments.last().text != QLatin1String("\n")
            && m_segments.last().text.endsWith(QLatin1Char(' '))) {
            m_segments.last().text.chop(1);
            if (m_segments.last().text.isEmpty())
                m_segments.removeLast();
        }
        m_lastSpace = false;
    }

    void softBreak()
    {
        // A break at the start of a line does nothing, so nested blocks such as <div><p> give one
        // break, and a block at the start of the cell gives none.
        if (m_atLineStart)
            return;
        endLine();
        m_segments.push_back({QStringLiteral("\n"), false, false});
        m_atLineStart = true;
    }

    QVector<ReportTableSegment> m_segments;
    int m_bold = 0;
    int m_italic = 0;
    bool m_atLineStart = true;
    bool m_lastSpace = false;
};

// Places the cells of the rows on a grid, with rows spanned downwards continued below.
class GridBuilder {
public:
    void addRow(ReportTableRow::Kind kind, const xmlNode* tr)
    {
        ReportTableRow row;
        row.kind = kind;
        // The default alignment is center for a header row and left otherwise. Alignment from the
        // tr overrides it, and alignment from the td overrides the row; a th is centered unless it
        // says otherwise.
        ReportTableCell::Align rowAlign = kind == ReportTableRow::Kind::Header ? ReportTableCell::Align::Center
                                                                              : ReportTableCell::Align::Left;
        alignFrom(tr, rowAlign);
        // Only merges from rows above are counted down at the end. A merge this row starts has
        // left = rowspan - 1 and counts down from the next row on; rowspan="3" covers the next two
        // rows.
        const int mergesBefore = int(m_merges.size());
        int col = 0;
        for (const xmlNode* td = tr->children; td; td = td->next) {
            if (!isOneOf(td, {"td", "th"}))
                continue;
            // Continuation cells of merges from above that start at col are placed first, moving
            // col past them.
            col = continueMerges(row, col);
            // Cells at or beyond the column limit are dropped, along with the rest of the row.
            if (col >= kMaxReportTableColumns)
                break;
            ReportTableCell cell;
            cell.column = col;
            cell.span = qMin(spanValue(td, "colspan", kMaxReportTableColumns), kMaxReportTableColumns - col);
            for (const Merge& m : m_merges)  // a cell never covers one spanned from above
                if (m.left > 0 && m.column > col && m.column < col + cell.span)
                    cell.span = m.column - col;
            cell.align = isElement(td, "th") ? ReportTableCell::Align::Center : rowAlign;
            alignFrom(td, cell.align);
            CellText text(isElement(td, "th"));
            text.walk(td);
            cell.segments = text.segments();
            // A rowspan is capped at 65534.
            const int rowSpan = spanValue(td, "rowspan", 65534);
            if (rowSpan > 1) {
                cell.merge = ReportTableCell::Merge::Start;
                m_merges.push_back({col, cell.span, rowSpan - 1});
            }
            // Widths come only from cells one column wide. The first width found for a column
            // wins.
            if (cell.span == 1) {
                const double w = widthValue(td);
                if (w > 0 && !m_widths.contains(col))
                    m_widths.insert(col, w);
            }
            col += cell.span;
            row.cells.push_back(cell);
        }
        // After the last cell, the merges still open to the right get their continuation cells,
        // with empty gap cells before them.
        col = continueMerges(row, col, true);
        for (int i = 0; i < mergesBefore; ++i)
            --m_merges[i].left;
        m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(), [](const Merge& m) { return m.left <= 0; }),
                       m_merges.end());
        // A row with no cells is dropped, but the merges from above have already counted it down.
        if (row.cells.isEmpty())
            return;
        // The grid is as wide as its widest row.
        m_columns = qMax(m_columns, col);
        m_rows.push_back(row);
    }

    bool finish(ReportTable& table)
    {
        table = ReportTable();
        if (m_rows.isEmpty() || m_columns == 0)
            return false;
        for (ReportTableRow& row : m_rows) {
            // Each row is padded to the full width with an empty filler cell. The last cell ends
            // the row, because cells are pushed in column order and addRow keeps no empty rows.
            const ReportTableCell& last = row.cells.last();
            const int end = last.column + last.span;
            if (end < m_columns) {
                ReportTableCell filler;
                filler.column = end;
                filler.span = m_columns - end;
                row.cells.push_back(filler);
            }
        }
        double known = 0;
        for (double w : m_widths)
            known += w;
        // Columns without a width get the mean of the known widths, or 1 each when none is known.
        // For example, widths 100 and 200 on three columns give 100, 200 and 150.
        const double fallback = m_widths.isEmpty() ? 1.0 : known / double(m_widths.size());
        for (int c = 0; c < m_columns; ++c)
            table.columnWeights.push_back(m_widths.value(c, fallback));
        table.rows = m_rows;
        return true;
    }

private:
    struct Merge {
        // column and span copy the starting cell. left is the number of rows below it still to
        // cover.
        int column, span, left;
    };

    // Continuation cells of the merges from above that start at col, one after the other;
    // with toEnd, all the remaining ones of the row, with gap cells between them.
    int continueMerges(ReportTableRow& row, int col, bool toEnd = false)
    {
        // Each pass takes the nearest open merge at or after col. Without toEnd it takes only one
        // exactly at col, so no gap is filled in the middle of a row.
        for (;;) {
            const Merge* next = nullptr;
            for (const Merge& m : m_merges)
                if (m.left > 0 && m.column >= col && (toEnd || m.column == col) && (!next || m.column < next->column))
                    next = &m;
            if (!next)
                return col;
            // A gap cell, empty and unmerged, fills the columns between col and the merge; this
            // happens only when toEnd is set.
            if (next->column > col) {
                ReportTableCell gap;
                gap.column = col;
                gap.span = next->column - col;
                row.cells.push_back(gap);
            }
            ReportTableCell cont;
            cont.column = next->column;
            cont.span = next->span;
            cont.merge = ReportTableCell::Merge::Continue;
            row.cells.push_back(cont);
            col = next->column + next->span;
        }
    }

    QVector<ReportTableRow> m_rows;
    QVector<Merge> m_merges;
    QHash<int, double> m_widths;
    int m_columns = 0;
};

} // namespace

// The "\n" segments are kept in the text, so each line of the cell shows on a line of its own.
QString ReportTableCell::plainText() const
{
    QString s;
    for (const ReportTableSegment& seg : segments)
        s += seg.text;
    return s;
}

bool ParseReportTable(const QString& html, ReportTable& table, QString* error)
{
    // table is reset on each call, so every false return leaves it empty.
    table = ReportTable();
    // When libxml2 cannot be loaded, the result is false and error holds the reason from LibXml.
    const LibXmlFunctions* lib = LibXml(error);
    if (!lib)
        return false;
    const QByteArray bytes = html.toUtf8();
    // The length is capped to fit the int parameter. RECOVER parses broken HTML as a browser
    // would, and NONET stops any network access.
    DocPtr doc(lib->htmlReadMemory(bytes.constData(), int(qMin<qsizetype>(bytes.size(), INT_MAX)), nullptr, "UTF-8",
                              HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!doc)
        return false;
    const xmlNode* root = lib->xmlDocGetRootElement(doc.get());
    const xmlNode* t = root ? findTable(root) : nullptr;
    if (!t)
        return false;
    bool marked = false;
    // This pass descends only into the table itself and into thead, tbody and tfoot. Markers and
    // rows of nested tables are therefore not seen.
    for (const xmlNode* n = t; n; n = nextNode(n, t, n == t || isOneOf(n, {"thead", "tbody", "tfoot"})))
        if (commentText(n) == kLinesStartComment)
            marked = true;
    // Rows before the document lines are the header, rows after them the totals. Without
    // the marks, rows of header cells only are the header.
    ReportTableRow::Kind kind = marked ? ReportTableRow::Kind::Header : ReportTableRow::Kind::Line;
    GridBuilder grid;
    for (const xmlNode* n = t; n; n = nextNode(n, t, n == t || isOneOf(n, {"thead", "tbody", "tfoot"}))) {
        const QString comment = commentText(n);
        if (comment == kLinesStartComment)
            kind = ReportTableRow::Kind::Line;
        else if (comment == kLinesEndComment && marked)
            kind = ReportTableRow::Kind::Totals;
        if (!isElement(n, "tr"))
            continue;
        ReportTableRow::Kind rowKind = kind;
        if (!marked) {
            // Without the markers, a row is a header only when it has children and none of them is
            // a td. An empty tr is a line row, which addRow then drops unless merges continue into
            // it.
            bool allHeader = n->children != nullptr;
            for (const xmlNode* c = n->children; c; c = c->next)
                if (isElement(c, "td"))
                    allHeader = false;
            rowKind = allHeader ? ReportTableRow::Kind::Header : ReportTableRow::Kind::Line;
        }
        grid.addRow(rowKind, n);
    }
    return grid.finish(table);
}

QString FillReportTableHtml(const QString& templateText, const QVector<ReportLine>& lines, const TTotals& totals,
                            const ReportSettings& rs)
{
    // The same pair of markers FillReportTemplate looks for; the comments go just outside it.
    QString text = templateText;
    qsizetype start = -1, end = -1;
    if (FindDocumentLinesBlock(text, start, end)) {
        // The end comment is inserted first, so the start offset stays valid. Both comments sit
        // outside the marked block, so FillReportTemplate keeps one of each around all the lines.
        text.insert(end + kDocumentLinesEnd.size(), QStringLiteral("<!--") + kLinesEndComment + QStringLiteral("-->"));
        text.insert(start, QStringLiteral("<!--") + kLinesStartComment + QStringLiteral("-->"));
    }
    return FillReportTemplate(text, lines, totals, rs);
}

ReportTable MakeReportTable(const QString& templateText, const QVector<ReportLine>& lines, const TTotals& totals,
                            const ReportSettings& rs, QString* error)
{
    ReportTable table;
    // When libxml2 cannot be loaded, an empty table is returned with error set.
    if (!LibXml(error))
        return table;
    // A user template that yields no usable table falls back to the default template. That result
    // is returned even if it is empty.
    if (!templateText.isEmpty() && ParseReportTable(FillReportTableHtml(templateText, lines, totals, rs), table))
        return table;
    // error is not passed here, so a parse failure of the default template shows only as an empty
    // table.
    ParseReportTable(FillReportTableHtml(DefaultReportTemplate(), lines, totals, rs), table);
    return table;
}

} // namespace tw
