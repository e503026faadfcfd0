#include "DocxTable.h"

#include "DocxTagReplacer.h"

#include <QByteArray>

#include <cmath>
#include <string>

namespace tw {

namespace {

const char* const kHeaderFill = "D9D9D9";
const char* const kTotalsFill = "F2F2F2";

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
        if (!m_rPr && !bold && !italic)
            return;
        pugi::xml_node rPr = m_rPr ? run.append_copy(m_rPr) : add(run, "rPr");
        rPr.remove_child(w("rPrChange").c_str());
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
        if (cell.merge == ReportTableCell::Merge::Continue)
            return;
        for (const ReportTableSegment& seg : cell.segments) {
            pugi::xml_node r = add(p, "r");
            runProperties(r, seg.bold || rowBold, seg.italic);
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

} // namespace

pugi::xml_node InsertDocxTable(pugi::xml_node parent, pugi::xml_node after, const ReportTable& table,
                               pugi::xml_node runProperties, int textWidth, const WordNames& w)
{
    TableWriter tw(w, runProperties);
    pugi::xml_node tbl = parent.insert_child_after(w("tbl").c_str(), after);
    pugi::xml_node tblPr = tw.add(tbl, "tblPr");
    tw.element(tblPr, "tblW", {{"w", num(textWidth)}, {"type", "dxa"}});
    pugi::xml_node borders = tw.add(tblPr, "tblBorders");
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        tw.element(borders, side, {{"val", "single"}, {"sz", "4"}, {"space", "0"}, {"color", "808080"}});
    tw.element(tblPr, "tblLayout", {{"type", "fixed"}});
    pugi::xml_node margins = tw.add(tblPr, "tblCellMar");
    for (const auto& [side, width] : {std::pair<const char*, const char*>{"top", "29"}, {"left", "85"},
                                      {"bottom", "29"}, {"right", "85"}})
        tw.element(margins, side, {{"w", width}, {"type", "dxa"}});

    // Column widths in proportion to the report's, rounded so that they add up exactly.
    double sum = 0;
    for (double weight : table.columnWeights)
        sum += weight;
    QVector<int> widths;
    pugi::xml_node grid = tw.add(tbl, "tblGrid");
    double acc = 0;
    int given = 0;
    for (double weight : table.columnWeights) {
        acc += weight;
        const int edge = int(std::lround(textWidth * acc / sum));
        widths.push_back(edge - given);
        given = edge;
        tw.element(grid, "gridCol", {{"w", num(widths.last())}});
    }

    for (const ReportTableRow& row : table.rows) {
        pugi::xml_node tr = tw.add(tbl, "tr");
        pugi::xml_node trPr = tw.add(tr, "trPr");
        tw.add(trPr, "cantSplit");
        if (row.kind == ReportTableRow::Kind::Header)
            tw.add(trPr, "tblHeader");
        for (const ReportTableCell& cell : row.cells) {
            pugi::xml_node tc = tw.add(tr, "tc");
            pugi::xml_node tcPr = tw.add(tc, "tcPr");
            int width = 0;
            for (int c = cell.column; c < cell.column + cell.span && c < widths.size(); ++c)
                width += widths[c];
            tw.element(tcPr, "tcW", {{"w", num(width)}, {"type", "dxa"}});
            if (cell.span > 1)
                tw.element(tcPr, "gridSpan", {{"val", num(cell.span)}});
            if (cell.merge == ReportTableCell::Merge::Start)
                tw.element(tcPr, "vMerge", {{"val", "restart"}});
            else if (cell.merge == ReportTableCell::Merge::Continue)
                tw.add(tcPr, "vMerge");
            if (row.kind != ReportTableRow::Kind::Line)
                tw.element(tcPr, "shd",
                           {{"val", "clear"}, {"color", "auto"},
                            {"fill", row.kind == ReportTableRow::Kind::Header ? kHeaderFill : kTotalsFill}});
            tw.element(tcPr, "vAlign", {{"val", "center"}});
            tw.paragraph(tc, cell, row.kind == ReportTableRow::Kind::Header);
        }
    }
    return tbl;
}

} // namespace tw
