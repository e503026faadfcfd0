#include "CountWriters.h"

#include "TextWidth.h"
#include "counting/Records.h"
#include "io/NativePath.h"

#include <QFileInfo>
#include <cmath>

namespace tw::cli {

namespace {

const QString kNetAmount = QStringLiteral("Net amount");
const QString kAmount = QStringLiteral("Amount");

// Columns of the terminal table, by list column index.
const int kTableColumns[] = {ColFileName, ColWords, ColWordsNums, ColChars, ColCharsSpaces,
                             ColSentences, ColLines, ColPages, ColUniqueWords, ColRate};

// The text of a cell of the table or CSV. The name column is the path's own last part: a
// name that is not UTF-8 keeps its bytes there (the list's column shows it with U+FFFD).
QString cellText(const TListRecord& row, int column)
{
    if (column == ColFileName && hasRawBytes(row.Values[ColFilePath]))
        return QFileInfo(row.Values[ColFilePath]).fileName();
    return row.Values[column];
}

QString csvField(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString jsonString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Numbers as JSON writes them: the point, no exponent below 1e15, at most 15 significant
// digits (so 0.1 * 3 is 0.3, as every display of it).
QString jsonNumber(std::optional<double> v)
{
    if (!v || !std::isfinite(*v))
        return QStringLiteral("null");
    if (*v == std::floor(*v) && std::fabs(*v) < 1e15)
        return QString::number(qint64(*v));
    return QString::number(*v, 'g', 15);
}

// An object whose members keep their order (the column order), one member a line.
class JsonObject {
public:
    void add(const QString& key, const QString& json) { m_members << jsonString(key) + QStringLiteral(": ") + json; }
    QString text(int indent) const
    {
        const QString inner(indent + 2, QLatin1Char(' '));
        return QStringLiteral("{\n") + inner + m_members.join(QLatin1String(",\n") + inner) + QLatin1Char('\n')
            + QString(indent, QLatin1Char(' ')) + QLatin1Char('}');
    }

private:
    QStringList m_members;
};

QString valueJson(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("null");
    if (v.metaType().id() == QMetaType::QString)
        return jsonString(v.toString());
    return jsonNumber(v.toDouble());
}

// A path that is not UTF-8 is shown with U+FFFD; its bytes follow in "path_bytes" (base64),
// so that a script can find the file it names.
void addPath(JsonObject& o, const QString& key, const QString& path)
{
    o.add(key, jsonString(displayPath(path)));
    if (key == listColumnCaptions()[ColFilePath] && hasRawBytes(path))
        o.add(QStringLiteral("path_bytes"), jsonString(QString::fromLatin1(encodeNativePath(path).toBase64())));
}

QString fileJson(const TListRecord& row, const PricingOptions& pricing)
{
    JsonObject o;
    for (const auto& [key, value] : FileValues(row, pricing)) {
        if (value.metaType().id() == QMetaType::QString)
            addPath(o, key, value.toString());
        else
            o.add(key, valueJson(value));
    }
    return o.text(4);
}

QString failedFileJson(const FileResult& f)
{
    JsonObject o;
    const auto& captions = listColumnCaptions();
    addPath(o, captions[ColFilePath], f.path);
    addPath(o, captions[ColFileName], f.path == StandardInputName() ? f.path : QFileInfo(f.path).fileName());
    o.add(QStringLiteral("error"), jsonString(f.error.isEmpty() ? QStringLiteral("not counted: cancelled") : f.error));
    return o.text(4);
}

} // namespace

void WriteTable(QTextStream& out, const CountOutput& o)
{
    const auto& captions = listColumnCaptions();
    QVector<QStringList> grid;
    QStringList head;
    for (int c : kTableColumns)
        head << captions[c == ColFileName && o.showPaths ? ColFilePath : c];
    head << kAmount;
    grid << head;
    for (const TListRecord& row : o.rows) {
        QStringList line;
        for (int c : kTableColumns)
            line << cellText(row, c == ColFileName && o.showPaths ? ColFilePath : c);
        line << FloatToStrMy(RowAmount(row, o.pricing));
        grid << line;
    }
    QVector<int> width(head.size(), 0);
    for (const QStringList& line : grid)
        for (int i = 0; i < line.size(); ++i)
            width[i] = qMax(width[i], DisplayWidth(line[i]));
    for (const QStringList& line : grid) {
        QStringList cells;
        for (int i = 0; i < line.size(); ++i)
            cells << PadToWidth(line[i], width[i], i == 0);
        WriteNativeLine(out, cells.join(QLatin1String("  ")).trimmed());
    }
    out << "\n";
    for (const TotalLine& t : TotalLines(o.totals, o.pricing))
        if (!t.jsonOnly)
            out << QString(t.label + QLatin1Char(':')).leftJustified(22) << t.text << "\n";
}

void WriteCsv(QTextStream& out, const CountOutput& o)
{
    const auto& captions = listColumnCaptions();
    QStringList header;
    for (const QString& c : captions)
        header << csvField(c);
    for (const auto& column : Money().columns())
        header << column.first;
    out << header.join(QLatin1Char(',')) << "\n";
    for (const TListRecord& row : o.rows) {
        QStringList fields;
        for (int c = 0; c < kListColumnCount; ++c)
            fields << csvField(cellText(row, c));
        for (const auto& column : Money::of(RowAmount(row, o.pricing), o.pricing).columns())
            fields << csvField(FloatToStrMy(column.second));
        WriteNativeLine(out, fields.join(QLatin1Char(',')));
    }
    // The totals as a last row, each figure under the column it sums.
    QStringList totals(int(header.size()));
    totals[ColFileName] = QStringLiteral("Totals");
    for (const TotalLine& t : TotalLines(o.totals, o.pricing)) {
        const QString column = t.label == kNetAmount ? kAmount : t.label;
        const qsizetype at = header.indexOf(csvField(column));
        if (at >= 0 && !t.jsonOnly)
            totals[at] = csvField(t.money ? FormatFixed2(*t.number) : t.text);
    }
    out << totals.join(QLatin1Char(',')) << "\n";
}

void WriteJson(QTextStream& out, const CountOutput& o)
{
    QStringList files;
    for (const FileResult& f : o.run.files)
        files << (f.row >= 0 ? fileJson(o.rows.at(f.row), o.pricing) : failedFileJson(f));
    JsonObject totals;
    for (const auto& [label, value] : TotalValues(o.totals, o.pricing))
        totals.add(label, valueJson(value));
    out << "{\n  \"files\": [";
    if (!files.isEmpty())
        out << "\n    " << files.join(QLatin1String(",\n    ")) << "\n  ";
    out << "],\n  \"totals\": " << totals.text(2) << "\n}\n";
}

} // namespace tw::cli
