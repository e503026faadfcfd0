// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetCells.h"

#include "extraction/office/FastXml.h"
#include "extraction/office/OoxmlPackage.h"

#include <QDateTime>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

namespace tw::xlsx {

namespace {

// The sheet's limits are 1048576 rows and 16384 columns. References past them are clamped to one
// beyond the limit, so they stay recognisable as out of range and do not overflow.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Boolean attributes are true only for "1" or "true"; an absent attribute, "0" or "false" is
// false.
bool isTrue(std::string_view v) { return v == "1" || v == "true"; }

// Decimal attribute value; 0 when it is no number, saturated when it is too large.
int toInt(std::string_view v)
{
    // from_chars leaves n at 0 when no digit comes first and stops at the first non-digit, so
    // "12px" gives 12 and "+5" gives 0. Only an overflowing number is saturated, by its sign.
    int n = 0;
    if (std::from_chars(v.data(), v.data() + v.size(), n).ec == std::errc::result_out_of_range)
        n = !v.empty() && v[0] == '-' ? INT_MIN : INT_MAX;
    return n;
}

// "AB12" -> column 28, row 12 (0 where a part is missing).
void parseCellRef(std::string_view ref, int& col, int& row)
{
    // Letters count as bijective base 26 (A = 1, Z = 26), so "AB" is 1 * 26 + 2 = 28. Case does
    // not matter, and the first non-letter ends the column.
    col = 0;
    row = 0;
    const char* p = ref.data();
    const char* end = p + ref.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        // Past the limit the column stays at kMaxColumns + 1. The next letter multiplies that by
        // 26 at most before it is clamped again, so a long run of letters cannot overflow.
        if (col > kMaxColumns)
            col = kMaxColumns + 1;
    }
    // Digits must follow the letters directly, anything after them is ignored, and the row is
    // clamped the same way as the column.
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        row = row * 10 + (*p - '0');
        if (row > kMaxRows)
            row = kMaxRows + 1;
    }
}

// A General integer as written in the file needs no conversion.
bool isPlainInteger(const std::string& v)
{
    // Accepts an optional minus and one to eleven digits with no leading zero: "42" and "-7" pass,
    // while "007", "-0", "" and "1.5" do not. Only these values are copied to the output as
    // written.
    const size_t n = v.size();
    size_t i = n > 0 && v[0] == '-' ? 1 : 0;
    if (n - i < 1 || n - i > 11 || (v[i] == '0' && n - i > 1) || v == "-0")
        return false;
    for (; i < n; ++i)
        if (v[i] < '0' || v[i] > '9')
            return false;
    return true;
}

// Turns the ISO text of a t="d" cell into a serial day. It tries a date-time with milliseconds,
// then one without, then a bare time as a fraction of a day ("12:00:00" gives 0.5). ok is false
// only when all three fail.
double isoToSerial(const QString& iso, bool date1904, bool* ok)
{
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(iso, Qt::ISODate);
    if (!dt.isValid()) {
        const QTime t = QTime::fromString(iso, Qt::ISODateWithMs);
        *ok = t.isValid();
        return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0;
    }
    // Counting from 1899-12-30 matches the 1900 system from 1900-03-01 on. Example: 1900-01-01 is
    // 2 days after the base, less 1 gives serial 1, while 1900-03-01 is 61 days after it and stays
    // 61.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    qint64 days = base.daysTo(dt.date());
    if (!date1904 && days < 61)
        days -= 1;  // before the leap day 1900 never had
    *ok = true;
    return double(days) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// Feeds a part to a handler with start(FastXml&), end(name) and text(text) members.
template <typename Handler>
bool scan(const QByteArray& part, Handler& h, QString* error)
{
    // Parts are UTF-8, but a byte-order mark, or UTF-16 with one, is allowed too.
    QByteArray xml = part;
    // The three-byte UTF-8 mark is just removed. Either UTF-16 mark has the whole part decoded and
    // re-encoded as UTF-8, so the parser always gets UTF-8.
    if (xml.startsWith("\xEF\xBB\xBF"))
        xml.remove(0, 3);
    else if (xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF"))
        xml = QStringDecoder(QStringDecoder::Utf16).decode(xml).operator QString().toUtf8();
    // On each start the handler gets the parser itself, so it can read the attributes it needs at
    // that point.
    FastXml x(xml.constData(), size_t(xml.size()));
    for (;;) {
        switch (x.next()) {
        case FastXml::StartElement: h.start(x); break;
        case FastXml::EndElement: h.end(x.name()); break;
        case FastXml::Text: h.text(x.text()); break;
        case FastXml::End: return true;
        case FastXml::Error:
            if (error)
                *error = x.errorString();
            return false;
        }
        // A handler reports damage through failure, which is checked after every event. stop ends
        // the scan early as a success, which SheetHandler uses after sheetData.
        if (!h.failure.isEmpty()) {
            if (error)
                *error = h.failure;
            return false;
        }
        if (h.stop)
            return true;
    }
}

// Text of string items (si / is): t directly, or the t of each run; phonetic runs (rPh) left out.
struct RichText {
    // Raw UTF-8 bytes gathered across runs; decoding and the _xHHHH_ escapes happen once, in
    // take().
    std::string buf;
    int skipDepth = 0;  // inside rPh
    bool inT = false;
    void start(std::string_view name)
    {
        // Every element opened inside a phonetic run deepens skipDepth and each close in end()
        // undoes one. So a t nested in rPh is never collected, and the rPh's own close brings the
        // depth back to 0.
        if (skipDepth > 0 || name == "rPh")
            ++skipDepth;
        else if (name == "t")
            inT = true;
    }
    void end(std::string_view name)
    {
        if (skipDepth > 0)
            --skipDepth;
        else if (name == "t")
            inT = false;
    }
    void text(std::string_view t)
    {
        if (inT && skipDepth == 0)
            buf.append(t);
    }
    // Returns the gathered text and resets all state; callers also use it just to throw away what
    // was gathered.
    QString take()
    {
        const QString t = DecodeXString(QString::fromUtf8(buf.data(), qsizetype(buf.size())));
        buf.clear();
        skipDepth = 0;
        inT = false;
        return t;
    }
};

// Builds the shared string table in document order, so an item's position is the index a t="s"
// cell refers to. An empty si still adds an empty string, which keeps the positions aligned. out
// must be set before scanning.
struct SharedStringsHandler {
    QVector<QString>* out = nullptr;
    RichText rich;
    bool inItem = false;
    bool stop = false;
    QString failure;
    void start(FastXml& x)
    {
        if (inItem)
            rich.start(x.name());
        else if (x.name() == "si")
            inItem = true;
        else if (x.name() == "sst") {
            // uniqueCount only sizes the reservation. Values outside 1 to 4194303 reserve nothing,
            // and the table grows as items arrive either way.
            const int n = toInt(x.attribute("uniqueCount"));
            if (n > 0 && n < (1 << 22))
                out->reserve(n);
        }
    }
    void end(std::string_view name)
    {
        // An si close inside a phonetic run goes to rich and does not end the item.
        if (inItem && name == "si" && rich.skipDepth == 0) {
            out->push_back(rich.take());
            inItem = false;
        } else if (inItem) {
            rich.end(name);
        }
    }
    void text(std::string_view t)
    {
        if (inItem)
            rich.text(t);
    }
};

// col is the 1-based column; text is already quoted for copying.
struct Cell {
    int col;
    QString text;
};

// One row's cells joined by single tabs. first and last are the columns of its outer cells,
// compared with the used range to decide on leading and trailing tabs.
struct RowText {
    int row;
    int first;
    int last;
    QString text;
};

enum class CellType { Number, Shared, Inline, FormulaText, Boolean, Error, Date };

// Reads the cell's t attribute; an absent or unknown type is read as a number.
CellType cellType(std::string_view t)
{
    if (t == "s") return CellType::Shared;
    if (t == "inlineStr") return CellType::Inline;
    if (t == "str") return CellType::FormulaText;
    if (t == "b") return CellType::Boolean;
    if (t == "e") return CellType::Error;
    if (t == "d") return CellType::Date;
    return CellType::Number;
}

// Collects the rows of sheetData: per row the shown cells with text, joined by single tabs.
struct SheetHandler {
    // sharedStrings and styles must be set before scanning; the handler only reads them.
    const QVector<QString>* sharedStrings = nullptr;
    const CellStyles* styles = nullptr;
    bool includeHidden = true;

    // Indexed by column from 1 to kMaxColumns + 1. The extra slot belongs to the clamped
    // out-of-range column and is never set.
    QVector<bool> hiddenCol = QVector<bool>(kMaxColumns + 2, false);
    QVector<int> hiddenRows;
    QVector<RowText> rows;
    // The used range of in-sheet cells, hidden ones and cells without text included. Each bound
    // starts past the limits, so the first cell sets them.
    int minRow = kMaxRows + 1, maxRow = 0, minCol = kMaxColumns + 1, maxCol = 0;
    bool stop = false;
    QString failure;

    // Parse state.
    bool inSheetData = false, inRow = false, inCell = false, inValue = false, inInline = false;
    bool rowHidden = false, sorted = true;
    int rowNum = 0, col = 0, style = 0;
    bool badRow = false;  // a row number beyond the sheet: its cells are left out
    int skipped = 0;      // cells left out for lying beyond the sheet
    CellType type = CellType::Number;
    std::string value;
    RichText inlineText;
    QVector<Cell> cells;

    // Nesting decides where an element goes. Inside an inline string everything goes to its rich
    // text. Inside a cell only v and is count, so a formula's f is ignored. row and c are
    // recognised only inside sheetData and inside a row.
    void start(FastXml& x)
    {
        const std::string_view name = x.name();
        if (inInline) {
            inlineText.start(name);
            return;
        }
        if (inCell) {
            if (name == "v") {
                inValue = true;
                value.clear();
            } else if (name == "is") {
                inInline = true;
            }
            return;
        }
        if (inRow && name == "c") {
            startCell(x);
        } else if (inSheetData && name == "row") {
            startRow(x);
        } else if (name == "sheetData") {
            inSheetData = true;
        } else if (name == "col" && isTrue(x.attribute("hidden"))) {
            const int lo = qBound(1, toInt(x.attribute("min")), kMaxColumns);
            const int hi = qBound(1, toInt(x.attribute("max")), kMaxColumns);
            for (int c = lo; c <= hi; ++c)
                hiddenCol[c] = true;
        }
    }

    // A row without a usable r follows the previous row, so the first such row is 1. A row beyond
    // the sheet keeps its number, but its cells are counted as skipped.
    void startRow(FastXml& x)
    {
        const int r = toInt(x.attribute("r"));
        rowHidden = isTrue(x.attribute("hidden"));
        rowNum = r > 0 ? r : rowNum + 1;
        badRow = rowNum < 1 || rowNum > kMaxRows;
        if (rowHidden && !badRow)
            hiddenRows.push_back(rowNum);
        inRow = true;
        sorted = true;
        col = 0;
        cells.clear();
    }

    // A cell without r takes the column after the previous cell. The row part of the reference is
    // ignored; the row element's number decides. A missing s gives style 0, the first cellXfs
    // entry. Leftover value and inline text are cleared so nothing carries over from the cell
    // before.
    void startCell(FastXml& x)
    {
        int c = 0, r = 0;
        parseCellRef(x.attribute("r"), c, r);
        type = cellType(x.attribute("t"));
        style = toInt(x.attribute("s"));
        col = c > 0 ? c : col + 1;
        inCell = true;
        value.clear();
        inlineText.take();
    }

    // Mirrors start(). An inline string ends only at an is close outside a phonetic run, and any
    // close ends a value, so text of later elements is not appended to it.
    void end(std::string_view name)
    {
        if (inInline) {
            if (name == "is" && inlineText.skipDepth == 0)
                inInline = false;
            else
                inlineText.end(name);
        } else if (inValue) {
            inValue = false;
        } else if (inCell) {
            if (name == "c") {
                inCell = false;
                endCell();
            }
        } else if (inRow) {
            if (name == "row") {
                inRow = false;
                endRow();
            }
        } else if (inSheetData && name == "sheetData") {
            inSheetData = false;
            stop = true;  // the rest of the part holds no cell text
        }
    }

    // A value can arrive in several text events; the pieces are appended.
    void text(std::string_view t)
    {
        if (inValue)
            value.append(t);
        else if (inInline)
            inlineText.text(t);
    }

    // Gives the cell as shown. A shared string is found by index, and a missing or bad index gives
    // empty text; unless its format is General, the format's text section is applied. Booleans
    // show as TRUE or FALSE, and errors as written.
    QString display()
    {
        switch (type) {
        case CellType::Shared: {
            int idx = -1;
            std::from_chars(value.data(), value.data() + value.size(), idx);
            QString t = idx >= 0 && idx < sharedStrings->size() ? sharedStrings->at(idx) : QString();
            const NumberFormat& f = styles->formatOf(style);
            return f.isGeneral() ? t : f.formatText(t);
        }
        case CellType::Inline:
            return inlineText.take();
        case CellType::FormulaText:
            return DecodeXString(QString::fromUtf8(value.data(), qsizetype(value.size())));
        case CellType::Boolean:
            if (value.empty())
                return {};
            return value == "1" || value == "true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case CellType::Error:
            return QString::fromUtf8(value.data(), qsizetype(value.size()));
        case CellType::Number:
        case CellType::Date:
            break;
        }
        // An empty v shows nothing. Other numbers are parsed with leading spaces and '+' skipped,
        // because from_chars rejects them, and date cells become serials first. Text that does not
        // parse is shown as written.
        if (value.empty())
            return {};
        const NumberFormat& f = styles->formatOf(style);
        if (type == CellType::Number && f.isGeneral() && isPlainInteger(value))
            return QString::fromLatin1(value.data(), qsizetype(value.size()));
        double d = 0;
        bool ok = false;
        if (type == CellType::Date) {
            d = isoToSerial(QString::fromUtf8(value.data(), qsizetype(value.size())), styles->date1904, &ok);
        } else {
            const char* b = value.data();
            const char* e = b + value.size();
            while (b < e && (*b == ' ' || *b == '+'))
                ++b;
            ok = std::from_chars(b, e, d).ec == std::errc();
        }
        return ok ? f.formatNumber(d, styles->date1904) : QString::fromUtf8(value.data(), qsizetype(value.size()));
    }

    // Out-of-range cells are only counted. Every other cell widens the used range even when it is
    // hidden or shows no text, so blank cells can add empty lines and tabs. Hidden cells are
    // dropped when hidden ones are not included, and their inline text is thrown away.
    void endCell()
    {
        if (badRow || col > kMaxColumns) {
            ++skipped;
            inlineText.take();
            return;
        }
        minRow = qMin(minRow, rowNum);
        maxRow = qMax(maxRow, rowNum);
        minCol = qMin(minCol, col);
        maxCol = qMax(maxCol, col);
        if (failure.size() || (!includeHidden && (rowHidden || hiddenCol[qMin(col, kMaxColumns + 1)]))) {
            inlineText.take();
            return;
        }
        const QString text = display();
        if (text.isEmpty())
            return;
        // A column not above the last kept one, whether out of order or repeated, marks the row
        // for sorting in endRow.
        if (!cells.isEmpty() && cells.last().col >= col)
            sorted = false;
        cells.push_back({col, QuoteCellText(text)});
    }

    // A row without text adds nothing. The stable sort keeps cells of a repeated column in
    // document order. len reserves the texts plus one character per cell for the tabs.
    void endRow()
    {
        if (cells.isEmpty())
            return;
        if (!sorted)
            std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.col < b.col; });
        RowText row{rowNum, cells.first().col, cells.last().col, QString()};
        qsizetype len = cells.size();
        for (const Cell& c : cells)
            len += c.text.size();
        row.text.reserve(len);
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                row.text += QLatin1Char('\t');
            row.text += cells.at(i).text;
        }
        rows.push_back(std::move(row));
    }

    // The used range as copied text, hidden rows and columns left out unless included.
    QString assemble()
    {
        // No text anywhere gives empty output, even when the used range holds blank cells.
        if (rows.isEmpty())
            return {};
        // Visible columns counted from the left, so lead and trail tabs cost nothing per row.
        QVector<int> visibleBefore(kMaxColumns + 2, 0);  // visible columns in [1, c)
        // Prefix sums: visibleBefore[c] is the number of visible columns left of c. Example with B
        // hidden and hidden columns excluded: columns 1 to 4 give 0, 1, 1, 2, so visibleIn(1, 3) =
        // visibleBefore[4] - visibleBefore[1] = 2.
        for (int c = 2; c <= kMaxColumns + 1; ++c)
            visibleBefore[c] = visibleBefore[c - 1] + (includeHidden || !hiddenCol[c - 1] ? 1 : 0);
        auto visibleIn = [&](int lo, int hi) { return lo > hi ? 0 : visibleBefore[hi + 1] - visibleBefore[lo]; };
        // A row without text still prints a line. One tab stands for all its empty cells when the
        // range has more than one visible column, because runs of tabs are folded.
        const QString emptyRow = visibleIn(minCol, maxCol) > 1 ? QStringLiteral("\t\r\n") : QStringLiteral("\r\n");

        // The stable sort keeps repeated row elements in document order. hiddenRows is sorted so
        // both lists can be walked with one cursor each while row counts up.
        std::stable_sort(rows.begin(), rows.end(), [](const RowText& a, const RowText& b) { return a.row < b.row; });
        std::sort(hiddenRows.begin(), hiddenRows.end());
        // Each row reserves its text plus a leading tab, a trailing tab and CR LF; each line of
        // the range reserves two more.
        qsizetype total = 0;
        for (const RowText& rt : rows)
            total += rt.text.size() + 4;
        QString out;
        out.reserve(total + qsizetype(maxRow - minRow + 1) * 2);
        int next = 0, nextHidden = 0;
        // Every row number in the range gives one line, except hidden rows when hidden ones are
        // not included. Their RowText entries are still consumed, which keeps the cursor in step.
        for (int row = minRow; row <= maxRow; ++row) {
            while (nextHidden < hiddenRows.size() && hiddenRows.at(nextHidden) < row)
                ++nextHidden;
            const bool skip = !includeHidden && nextHidden < hiddenRows.size() && hiddenRows.at(nextHidden) == row;
            bool wrote = false;
            while (next < rows.size() && rows.at(next).row == row) {
                const RowText& rt = rows.at(next++);
                if (skip)
                    continue;
                if (wrote) {
                    out.chop(2);  // a row given twice continues on the same line
                    out += QLatin1Char('\t');
                } else if (visibleIn(minCol, rt.first - 1) > 0) {
                    out += QLatin1Char('\t');
                }
                out += rt.text;
                if (visibleIn(rt.last + 1, maxCol) > 0)
                    out += QLatin1Char('\t');
                out += QLatin1String("\r\n");
                wrote = true;
            }
            if (!wrote && !skip)
                out += emptyRow;
        }
        return out;
    }
};

} // namespace

// Each _xHHHH_ with four hex digits becomes that UTF-16 unit, so "_x0041_" gives "A". A sequence
// that does not parse is copied unchanged, and decoded characters are not scanned again. Text
// without "_x" is returned as it is.
QString DecodeXString(const QString& s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('_') && i + 6 < s.size() && s.at(i + 1) == QLatin1Char('x')
            && s.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s.at(i);
    }
    return out;
}

// Only text holding CR, LF or a tab is quoted, and only then are quotes doubled: a TAB b"c comes
// out as "a TAB b""c". Tabs are folded after the doubling, inside the quotes.
QString QuoteCellText(const QString& text)
{
    bool special = false;
    for (const QChar c : text)
        special = special || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
    if (!special)
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + FoldTabs(q) + QLatin1Char('"');
}

// Text is returned unchanged unless it holds a double tab or ends in a tab. Otherwise each tab
// that follows a kept tab is dropped and trailing tabs are removed, so a, three tabs, b, tab gives
// a, tab, b. A single leading tab is kept.
QString FoldTabs(const QString& text)
{
    if (!text.contains(QLatin1String("\t\t")) && !text.endsWith(QLatin1Char('\t')))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t') && out.endsWith(QLatin1Char('\t')))
            continue;
        out += c;
    }
    while (out.endsWith(QLatin1Char('\t')))
        out.chop(1);
    return out;
}

// formats[0] is always General, so formatOf has a fallback even for an empty or damaged part; on
// failure out holds just that and date1904. Each distinct numFmtId is parsed once, and xfFormat
// follows cellXfs order, the order a cell's s attribute indexes.
bool ReadCellStyles(const QByteArray& xml, bool date1904, CellStyles& out, QString* error)
{
    out = CellStyles();
    out.date1904 = date1904;
    out.formats.push_back(NumberFormat());
    if (xml.isEmpty())
        return true;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()))) {
        if (error)
            *error = QStringLiteral("Damaged cell styles");
        return false;
    }
    QHash<int, QString> codes;
    QHash<int, int> formatIndex{{0, 0}};
    const pugi::xml_node sheet = doc.document_element();
    // Children are read in order, so custom codes from numFmts are found only when numFmts comes
    // before cellXfs; otherwise the built-in code for the id is used. Custom codes take precedence
    // over built-in ones, and a missing numFmtId reads as 0, General.
    for (pugi::xml_node group : sheet.children()) {
        if (std::strcmp(localName(group), "numFmts") == 0) {
            for (pugi::xml_node f : group.children())
                if (std::strcmp(localName(f), "numFmt") == 0)
                    codes.insert(f.attribute("numFmtId").as_int(), xmlAttr(f, "formatCode"));
        } else if (std::strcmp(localName(group), "cellXfs") == 0) {
            for (pugi::xml_node xf : group.children()) {
                if (std::strcmp(localName(xf), "xf") != 0)
                    continue;
                const int id = xf.attribute("numFmtId").as_int();
                auto it = formatIndex.constFind(id);
                if (it == formatIndex.constEnd()) {
                    const QString code = codes.contains(id) ? codes.value(id) : BuiltinNumberFormat(id);
                    out.formats.push_back(NumberFormat(code));
                    it = formatIndex.insert(id, int(out.formats.size()) - 1);
                }
                out.xfFormat.push_back(*it);
            }
        }
    }
    return true;
}

// Empty bytes mean a workbook without shared strings: the table is empty and the call succeeds. An
// error carries the scanner's message after a prefix.
bool ReadSharedStrings(const QByteArray& xml, QVector<QString>& out, QString* error)
{
    out.clear();
    if (xml.isEmpty())
        return true;
    SharedStringsHandler h;
    h.out = &out;
    if (!scan(xml, h, error)) {
        if (error)
            *error = QStringLiteral("Damaged shared strings: %1").arg(*error);
        return false;
    }
    return true;
}

// out is cleared first, so a failure leaves it empty; skippedCells is written only on success.
bool ReadSheetCellText(const QByteArray& xml, const QVector<QString>& sharedStrings, const CellStyles& styles,
                       bool includeHidden, QString& out, QString* error, int* skippedCells)
{
    out.clear();
    SheetHandler h;
    h.sharedStrings = &sharedStrings;
    h.styles = &styles;
    h.includeHidden = includeHidden;
    if (!scan(xml, h, error)) {
        if (error)
            *error = QStringLiteral("Damaged worksheet: %1").arg(*error);
        return false;
    }
    out = h.assemble();
    if (skippedCells)
        *skippedCells = h.skipped;
    return true;
}

} // namespace tw::xlsx
