// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocxTable.h"

#include "DocxTagReplacer.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cmath>
#include <string>

namespace tw {

namespace {

// Shading colours as six-digit hex RGB for w:shd fill: the first is for header rows, the second
// for every other shaded row.
const char* const kHeaderFill = "D9D9D9";
const char* const kTotalsFill = "F2F2F2";

// Builds WordprocessingML nodes, turning local names into qualified names through w; m_rPr is the
// tag's run formatting, and a copy of it is placed in every run written.
class TableWriter {
public:
    TableWriter(const WordNames& w, pugi::xml_node runProperties) : w(w), m_rPr(runProperties) {}

    pugi::xml_node add(pugi::xml_node parent, const char* local) { return parent.append_child(w(local).c_str()); }

    void set(pugi::xml_node n, const char* local, const char* value)
    {
        n.append_attribute(w(local).c_str()) = value;
    }

    pugi::xml_node element(pugi::xml_node parent, const char* local,
                           std::initializer_list<std::pair<const char*, std::string>> attributes)
    {
        pugi::xml_node n = add(parent, local);
        for (const auto& [name, value] : attributes)
            set(n, name, value.c_str());
        return n;
    }

    // The tag's run formatting plus the segment's emphasis, in the order the schema wants
    // (style and fonts first, then bold, then italic).
    void runProperties(pugi::xml_node run, bool bold, bool italic)
    {
        // A run gets no rPr at all when there is no template and no emphasis.
        if (!m_rPr && !bold && !italic)
            return;
        // Any revision record copied along with the template is removed, so the new runs do not
        // carry a tracked formatting change.
        pugi::xml_node rPr = m_rPr ? run.append_copy(m_rPr) : add(run, "rPr");
        rPr.remove_child(w("rPrChange").c_str());
        // Removes any existing element of that name, then inserts it after the last child named in
        // before, or first if none is present. For example, with rFonts and sz present, b goes
        // between them.
        auto insertAfterLeading = [&](const char* local, std::initializer_list<const char*> before) {
            rPr.remove_child(w(local).c_str());
            pugi::xml_node anchor;
            for (pugi::xml_node c : rPr.children())
                for (const char* b : before)
                    if (w.is(c, b))
                        anchor = c;
            return anchor ? rPr.insert_child_after(w(local).c_str(), anchor) : rPr.prepend_child(w(local).c_str());
        };
        if (bold) {
            pugi::xml_node b = insertAfterLeading("b", {"rStyle", "rFonts"});
            rPr.remove_child(w("bCs").c_str());
            // bCs is placed directly after b, and iCs below directly after i.
            rPr.insert_child_after(w("bCs").c_str(), b);
        }
        if (italic) {
            pugi::xml_node i = insertAfterLeading("i", {"rStyle", "rFonts", "b", "bCs"});
            rPr.remove_child(w("iCs").c_str());
            rPr.insert_child_after(w("iCs").c_str(), i);
        }
    }

    void paragraph(pugi::xml_node tc, const ReportTableCell& cell, bool rowBold)
    {
        pugi::xml_node p = add(tc, "p");
        pugi::xml_node pPr = add(p, "pPr");
        element(pPr, "spacing", {{"before", "0"}, {"after", "0"}});
        const char* jc = cell.align == ReportTableCell::Align::Right ? "right"
            : cell.align == ReportTableCell::Align::Center           ? "center"
                                                                     : "left";
        element(pPr, "jc", {{"val", jc}});
        // A cell that continues a vertical merge keeps only its paragraph properties and gets no
        // runs.
        if (cell.merge == ReportTableCell::Merge::Continue)
            return;
        for (const ReportTableSegment& seg : cell.segments) {
            pugi::xml_node r = add(p, "r");
            runProperties(r, seg.bold || rowBold, seg.italic);
            // A segment that is exactly one newline becomes a w:br line break instead of text.
            if (seg.text == QLatin1String("\n"))
                add(r, "br");
            else
                SetWordText(add(r, "t"), seg.text);
        }
    }

    const WordNames& w;

private:
    pugi::xml_node m_rPr;
};

std::string num(qint64 v) { return std::to_string(v); }

constexpr int kCellMargin = 85;  // left and right, twips

// Twips a column needs so that its longest word is not broken (an estimate: an average
// character is about 0.6 of the font size wide, bold a little more), at most 40 % of the table.
QVector<double> minimumWidths(const ReportTable& table, int textWidth, int halfPoints)
{
    // Half-points / 2 gives points, × 20 gives twips, × 0.6 gives the average character width. For
    // example, 22 half-points gives 11 pt, 220 twips, and 132 twips per character.
    const double charWidth = halfPoints / 2.0 * 20 * 0.6;
    QVector<double> minimum(table.columnCount(), 0);
    for (const ReportTableRow& row : table.rows)
        for (const ReportTableCell& cell : row.cells) {
            // Cells spanning several columns, and cells beyond the column count, do not set
            // minimums.
            if (cell.span != 1 || cell.column >= minimum.size())
                continue;
            for (const ReportTableSegment& seg : cell.segments) {
                const bool bold = seg.bold || row.kind == ReportTableRow::Kind::Header;
                for (const QString& word : seg.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                    // For example, "Amount" in a bold header at 22 half-points needs 6 × 132 × 1.1
                    // + 170 + 40 = 1081.2 twips.
                    const double need = word.size() * charWidth * (bold ? 1.1 : 1.0) + 2 * kCellMargin + 40;
                    // The cap applies per word: with a text width of 9638, no column's minimum
                    // exceeds 3855.2 twips.
                    minimum[cell.column] = qMax(minimum[cell.column], qMin(need, textWidth * 0.4));
                }
            }
        }
    return minimum;
}

// Column widths in proportion to the report's, widened where a word would not fit (the
// other columns give way), rounded so that they add up to the text width exactly.
QVector<int> columnWidths(const ReportTable& table, int textWidth, int halfPoints)
{
    const int n = table.columnCount();
    const QVector<double> minimum = minimumWidths(table, textWidth, halfPoints);
    double minSum = 0;
    for (double m : minimum)
        minSum += m;
    QVector<double> width(n, 0);
    // When the minimums fill the width, they are scaled down in proportion. The equal split only
    // occurs when every minimum is zero, which happens only if textWidth is not positive.
    if (minSum >= textWidth) {
        for (int i = 0; i < n; ++i)
            width[i] = minSum > 0 ? textWidth * minimum[i] / minSum : double(textWidth) / n;
    } else {
        QVector<bool> atMinimum(n, false);
        // Each pass shares the width left over by pinned columns among the others by weight, and
        // pins any column whose share is below its minimum. The loop repeats until no new column
        // is pinned. For example, width 9000, weights 1,1,1 and minimums 4000,0,0 give 3000 each;
        // column 0 is pinned, and the others then get 2500 each.
        for (bool changed = true; changed;) {
            changed = false;
            double free = textWidth, weights = 0;
            for (int i = 0; i < n; ++i) {
                if (atMinimum[i])
                    free -= minimum[i];
                else
                    weights += table.columnWeights[i];
            }
            for (int i = 0; i < n; ++i) {
                width[i] = atMinimum[i] ? minimum[i] : (weights > 0 ? free * table.columnWeights[i] / weights : 0);
                if (!atMinimum[i] && width[i] < minimum[i]) {
                    atMinimum[i] = true;
                    changed = true;
                }
            }
        }
    }
    QVector<int> widths;
    double acc = 0;
    int given = 0;
    // Each width is the difference between rounded running totals, so rounding errors do not add
    // up. For example, three widths of 3000.4 give edges 3000, 6001, 9001 and widths 3000, 3001,
    // 3000.
    for (double v : width) {
        acc += v;
        const int edge = int(std::lround(acc));
        widths.push_back(edge - given);
        given = edge;
    }
    return widths;
}

} // namespace

pugi::xml_node InsertDocxTable(pugi::xml_node parent, pugi::xml_node after, const ReportTable& table,
                               pugi::xml_node runProperties, int textWidth, int fontHalfPoints, const WordNames& w)
{
    TableWriter tw(w, runProperties);
    pugi::xml_node tbl = parent.insert_child_after(w("tbl").c_str(), after);
    pugi::xml_node tblPr = tw.add(tbl, "tblPr");
    // In a table cell the table fills the cell, whatever width the cell ends up with.
    if (w.is(parent, "tc"))
        tw.element(tblPr, "tblW", {{"w", "5000"}, {"type", "pct"}});
    else
        tw.element(tblPr, "tblW", {{"w", num(textWidth)}, {"type", "dxa"}});
    pugi::xml_node borders = tw.add(tblPr, "tblBorders");
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        tw.element(borders, side, {{"val", "single"}, {"sz", "4"}, {"space", "0"}, {"color", "808080"}});
    // Fixed layout makes the grid widths apply as given, instead of being refitted to the content.
    tw.element(tblPr, "tblLayout", {{"type", "fixed"}});
    pugi::xml_node margins = tw.add(tblPr, "tblCellMar");
    // The left and right margins equal kCellMargin, matching the allowance made for them in
    // minimumWidths.
    for (const auto& [side, width] : {std::pair<const char*, int>{"top", 29}, {"left", kCellMargin},
                                      {"bottom", 29}, {"right", kCellMargin}})
        tw.element(margins, side, {{"w", num(width)}, {"type", "dxa"}});

    // The font size comes from the template's sz value, or from fontHalfPoints when that value is
    // missing.
    const QVector<int> widths = columnWidths(table, textWidth, w.child(runProperties, "sz").attribute(w("val").c_str()).as_int(fontHalfPoints));
    pugi::xml_node grid = tw.add(tbl, "tblGrid");
    for (int width : widths)
        tw.element(grid, "gridCol", {{"w", num(width)}});

    for (const ReportTableRow& row : table.rows) {
        pugi::xml_node tr = tw.add(tbl, "tr");
        pugi::xml_node trPr = tw.add(tr, "trPr");
        // cantSplit keeps a row on one page; tblHeader repeats a header row at the top of each
        // page.
        tw.add(trPr, "cantSplit");
        if (row.kind == ReportTableRow::Kind::Header)
            tw.add(trPr, "tblHeader");
        for (const ReportTableCell& cell : row.cells) {
            pugi::xml_node tc = tw.add(tr, "tc");
            pugi::xml_node tcPr = tw.add(tc, "tcPr");
            int width = 0;
            // A cell's width is the sum of the grid columns it spans, stopping at the last grid
            // column.
            for (int c = cell.column; c < cell.column + cell.span && c < widths.size(); ++c)
                width += widths[c];
            tw.element(tcPr, "tcW", {{"w", num(width)}, {"type", "dxa"}});
            if (cell.span > 1)
                tw.element(tcPr, "gridSpan", {{"val", num(cell.span)}});
            if (cell.merge == ReportTableCell::Merge::Start)
                tw.element(tcPr, "vMerge", {{"val", "restart"}});
            else if (cell.merge == ReportTableCell::Merge::Continue)
                tw.add(tcPr, "vMerge");
            // Line rows are not shaded; header rows get the header fill, and every other kind gets
            // the totals fill.
            if (row.kind != ReportTableRow::Kind::Line)
                tw.element(tcPr, "shd",
                           {{"val", "clear"}, {"color", "auto"},
                            {"fill", row.kind == ReportTableRow::Kind::Header ? kHeaderFill : kTotalsFill}});
            tw.element(tcPr, "vAlign", {{"val", "center"}});
            // Every segment in a header row is written bold.
            tw.paragraph(tc, cell, row.kind == ReportTableRow::Kind::Header);
        }
    }
    return tbl;
}

} // namespace tw
