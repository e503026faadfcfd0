#include "SheetCells.h"

#include "extraction/office/OoxmlPackage.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

namespace tw::xlsx {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

bool attrIsTrue(QStringView v) { return v == u"1" || v == u"true"; }

// "AB12" -> column 28, row 12 (0 where a part is missing).
void parseCellRef(QStringView ref, int& col, int& row)
{
    col = 0;
    row = 0;
    int i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            col = col * 26 + (c - u'a' + 1);
        else
            break;
        if (col > kMaxColumns)
            col = kMaxColumns + 1;
    }
    for (; i < ref.size(); ++i) {
        const char16_t c = ref.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        row = row * 10 + (c - u'0');
        if (row > kMaxRows)
            row = kMaxRows + 1;
    }
}

// Text of a string item (si / is): t directly, or the t of each run; rPh is left out.
QString readRichText(QXmlStreamReader& r)
{
    QString text;
    while (r.readNextStartElement()) {
        if (r.name() == u"t") {
            text += r.readElementText();
        } else if (r.name() == u"r") {
            while (r.readNextStartElement()) {
                if (r.name() == u"t")
                    text += r.readElementText();
                else
                    r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement();
        }
    }
    return DecodeXString(text);
}

// A General integer as written in the file needs no conversion.
bool isPlainInteger(const QString& v)
{
    const int n = int(v.size());
    int i = n > 0 && v.at(0) == QLatin1Char('-') ? 1 : 0;
    if (n - i < 1 || n - i > 11 || (v.at(i) == QLatin1Char('0') && n - i > 1))
        return false;
    for (; i < n; ++i)
        if (v.at(i) < QLatin1Char('0') || v.at(i) > QLatin1Char('9'))
            return false;
    return v != QLatin1String("-0");
}

QString quoted(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t')))
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + FoldTabs(q) + QLatin1Char('"');
}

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
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    qint64 days = base.daysTo(dt.date());
    if (!date1904 && days < 61)
        days -= 1;  // before the leap day 1900 never had
    *ok = true;
    return double(days) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

enum class CellType { Number, Shared, Inline, FormulaText, Boolean, Error, Date };

CellType cellType(QStringView t)
{
    if (t == u"s") return CellType::Shared;
    if (t == u"inlineStr") return CellType::Inline;
    if (t == u"str") return CellType::FormulaText;
    if (t == u"b") return CellType::Boolean;
    if (t == u"e") return CellType::Error;
    if (t == u"d") return CellType::Date;
    return CellType::Number;
}

struct Cell {
    int col;
    QString text;
};

struct RowText {
    int row;
    int first;
    int last;
    QString text;
};

} // namespace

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

bool ReadSharedStrings(const QByteArray& xml, QVector<QString>& out, QString* error)
{
    out.clear();
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"sst") {
            const qint64 count = r.attributes().value(QLatin1String("uniqueCount")).toLongLong();
            if (count > 0 && count < (qint64(1) << 22))
                out.reserve(qsizetype(count));
        } else if (r.name() == u"si") {
            out.push_back(readRichText(r));
        }
    }
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("Damaged shared strings: %1").arg(r.errorString());
        return false;
    }
    return true;
}

bool ReadSheetCellText(const QByteArray& xml, const QVector<QString>& sharedStrings, const CellStyles& styles,
                       bool includeHidden, QString& out, QString* error)
{
    out.clear();
    QVector<bool> hiddenCol(kMaxColumns + 2, false);
    QVector<int> hiddenRows;
    QVector<RowText> rows;
    QVector<Cell> cells;
    int minRow = kMaxRows + 1, maxRow = 0, minCol = kMaxColumns + 1, maxCol = 0;
    int rowNum = 0;
    bool anyText = false;
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        out.clear();
        return false;
    };

    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"sheetData")
            break;
        if (!r.isStartElement())
            continue;
        const QStringView name = r.name();
        if (name == u"col") {
            const QXmlStreamAttributes a = r.attributes();
            if (attrIsTrue(a.value(QLatin1String("hidden")))) {
                const int lo = qBound(1, a.value(QLatin1String("min")).toInt(), kMaxColumns);
                const int hi = qBound(1, a.value(QLatin1String("max")).toInt(), kMaxColumns);
                for (int c = lo; c <= hi; ++c)
                    hiddenCol[c] = true;
            }
        } else if (name == u"row") {
            const QXmlStreamAttributes a = r.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            rowNum = ref.isEmpty() ? rowNum + 1 : ref.toInt();
            if (rowNum < 1 || rowNum > kMaxRows)
                return fail(QStringLiteral("Row number out of range"));
            const bool rowHidden = attrIsTrue(a.value(QLatin1String("hidden")));
            if (rowHidden)
                hiddenRows.push_back(rowNum);
            cells.clear();
            int col = 0;
            bool sorted = true;
            while (r.readNextStartElement()) {
                if (r.name() != u"c") {
                    r.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes ca = r.attributes();
                int c = 0, rr = 0, style = 0;
                CellType type = CellType::Number;
                for (const QXmlStreamAttribute& a : ca) {
                    const QStringView an = a.name();
                    if (an == u"r")
                        parseCellRef(a.value(), c, rr);
                    else if (an == u"t")
                        type = cellType(a.value());
                    else if (an == u"s")
                        style = a.value().toInt();
                }
                col = c > 0 ? c : col + 1;
                if (col > kMaxColumns)
                    return fail(QStringLiteral("Column out of range"));
                QString v;
                QString inlineText;
                bool hasV = false;
                while (r.readNextStartElement()) {
                    if (r.name() == u"v") {
                        v = r.readElementText();
                        hasV = true;
                    } else if (r.name() == u"is") {
                        inlineText = readRichText(r);
                    } else {
                        r.skipCurrentElement();
                    }
                }
                minRow = qMin(minRow, rowNum);
                maxRow = qMax(maxRow, rowNum);
                minCol = qMin(minCol, col);
                maxCol = qMax(maxCol, col);
                if (!includeHidden && (rowHidden || hiddenCol[col]))
                    continue;
                QString text;
                if (type == CellType::Shared) {
                    bool ok = false;
                    const int idx = v.toInt(&ok);
                    if (ok && idx >= 0 && idx < sharedStrings.size())
                        text = sharedStrings.at(idx);
                    const NumberFormat& f = styles.formatOf(style);
                    if (!f.isGeneral())
                        text = f.formatText(text);
                } else if (type == CellType::Inline) {
                    text = inlineText;
                } else if (type == CellType::FormulaText) {
                    text = DecodeXString(v);
                } else if (type == CellType::Boolean) {
                    if (hasV)
                        text = v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true")
                                   ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type == CellType::Error) {
                    text = v;
                } else if (hasV && !v.isEmpty()) {
                    const NumberFormat& f = styles.formatOf(style);
                    if (f.isGeneral() && type != CellType::Date && isPlainInteger(v)) {
                        text = v;
                    } else {
                        bool ok = false;
                        const double d = type == CellType::Date ? isoToSerial(v, styles.date1904, &ok) : v.toDouble(&ok);
                        text = ok ? f.formatNumber(d, styles.date1904) : v;
                    }
                }
                if (text.isEmpty())
                    continue;
                if (!cells.isEmpty() && cells.last().col >= col)
                    sorted = false;
                cells.push_back({col, quoted(text)});
            }
            if (cells.isEmpty())
                continue;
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
            anyText = true;
        }
    }
    if (r.hasError())
        return fail(QStringLiteral("Damaged worksheet: %1").arg(r.errorString()));
    if (!anyText)
        return true;

    // Visible columns counted from the left, so lead and trail tabs cost nothing per row.
    QVector<int> visibleBefore(kMaxColumns + 2, 0);  // visible columns in [1, c)
    for (int c = 1; c <= kMaxColumns + 1; ++c)
        visibleBefore[c] = visibleBefore[c - 1] + ((includeHidden || !hiddenCol[c - 1]) && c - 1 >= 1 ? 1 : 0);
    auto visibleIn = [&](int lo, int hi) { return lo > hi ? 0 : visibleBefore[hi + 1] - visibleBefore[lo]; };
    const QString emptyRow = visibleIn(minCol, maxCol) > 1 ? QStringLiteral("\t\r\n") : QStringLiteral("\r\n");

    std::stable_sort(rows.begin(), rows.end(), [](const RowText& a, const RowText& b) { return a.row < b.row; });
    std::sort(hiddenRows.begin(), hiddenRows.end());
    qsizetype total = 0;
    for (const RowText& rt : rows)
        total += rt.text.size() + 4;
    out.reserve(total + qsizetype(maxRow - minRow + 1) * 2);
    int next = 0, nextHidden = 0;
    for (int row = minRow; row <= maxRow; ++row) {
        while (nextHidden < hiddenRows.size() && hiddenRows.at(nextHidden) < row)
            ++nextHidden;
        const bool hidden = nextHidden < hiddenRows.size() && hiddenRows.at(nextHidden) == row;
        bool wrote = false;
        while (next < rows.size() && rows.at(next).row == row) {
            const RowText& rt = rows.at(next++);
            if (!includeHidden && hidden)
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
        if (!wrote && (includeHidden || !hidden))
            out += emptyRow;
    }
    return true;
}

} // namespace tw::xlsx
