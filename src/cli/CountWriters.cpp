// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountWriters.h"

#include "TextWidth.h"
#include "counting/Records.h"

#include <QFileInfo>
#include <cmath>

namespace tw::cli {

namespace {

const QString kNetAmount = QStringLiteral("Net amount");
const QString kAmount = QStringLiteral("Amount");
const QString kDiscountAmount = QStringLiteral("Discount amount");
const QString kTaxAmount = QStringLiteral("Tax amount");
const QString kTotalAmount = QStringLiteral("Total amount");

// Columns of the terminal table, by list column index.
const int kTableColumns[] = {ColFileName, ColWords, ColWordsNums, ColChars, ColCharsSpaces,
                             ColSentences, ColLines, ColPages, ColUniqueWords, ColRate};

// The money columns that follow a file's 24 columns in CSV and JSON.
QVector<std::pair<QString, double>> moneyColumns(const Money& m)
{
    return {{kAmount, m.amount}, {kDiscountAmount, m.discount}, {kTaxAmount, m.tax}, {kTotalAmount, m.total}};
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

QString columnJson(const TListRecord& row, int column)
{
    if (column == ColFilePath || column == ColFileName)
        return jsonString(row.Values[column]);
    return row.showsNumber(column) ? jsonNumber(row.Numbers[column]) : QStringLiteral("null");
}

QString fileJson(const TListRecord& row, const PricingOptions& pricing)
{
    const auto& captions = listColumnCaptions();
    JsonObject o;
    for (int c = 0; c < kListColumnCount; ++c)
        o.add(captions[c], columnJson(row, c));
    for (const auto& [label, value] : moneyColumns(Money::of(RowAmount(row, pricing), pricing)))
        o.add(label, jsonNumber(value));
    return o.text(4);
}

QString failedFileJson(const FileResult& f)
{
    JsonObject o;
    const auto& captions = listColumnCaptions();
    o.add(captions[ColFilePath], jsonString(f.path));
    o.add(captions[ColFileName], jsonString(f.path == StandardInputName() ? f.path : QFileInfo(f.path).fileName()));
    o.add(QStringLiteral("error"), jsonString(f.error.isEmpty() ? QStringLiteral("not counted: cancelled") : f.error));
    return o.text(4);
}

} // namespace

Money Money::of(double amount, const PricingOptions& pricing)
{
    return {amount, GetDiscountAmount(amount, pricing), GetTaxAmount(amount, pricing), GetTotalAmount(amount, pricing)};
}

std::optional<double> DisplayNumber(const QString& text)
{
    if (text == kNotAvailable)
        return std::nullopt;
    QString t = text;
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    bool ok = false;
    const double v = ParseUserFloat(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QVector<TotalLine> TotalLines(const TotalsDisplay& totals, const PricingOptions& pricing)
{
    QVector<TotalLine> lines;
    const Money m = Money::of(totals.Amount, pricing);
    const QString currency = QLatin1Char(' ') + pricing.currency;
    for (const auto& [label, text] : totals.labelled()) {
        if (label != kTotalAmount) {
            lines.push_back({label, text, DisplayNumber(text)});
            continue;
        }
        lines.push_back({kNetAmount, FormatFixed2(m.amount) + currency, m.amount, true});
        lines.push_back({QStringLiteral("Discount %"), FormatPercent2(pricing.discount), pricing.discount});
        lines.push_back({kDiscountAmount, FormatFixed2(m.discount) + currency, m.discount, true});
        lines.push_back({QStringLiteral("Tax %"), FormatPercent2(pricing.tax), pricing.tax});
        lines.push_back({kTaxAmount, FormatFixed2(m.tax) + currency, m.tax, true});
        lines.push_back({label, text, m.total, true});
        lines.push_back({QStringLiteral("Currency"), pricing.currency, std::nullopt, false, true});
    }
    return lines;
}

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
            line << row.Values[c == ColFileName && o.showPaths ? ColFilePath : c];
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
        out << cells.join(QLatin1String("  ")).trimmed() << "\n";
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
    for (const auto& column : moneyColumns(Money()))
        header << column.first;
    out << header.join(QLatin1Char(',')) << "\n";
    for (const TListRecord& row : o.rows) {
        QStringList fields;
        for (const QString& v : row.Values)
            fields << csvField(v);
        for (const auto& column : moneyColumns(Money::of(RowAmount(row, o.pricing), o.pricing)))
            fields << csvField(FloatToStrMy(column.second));
        out << fields.join(QLatin1Char(',')) << "\n";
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
    for (const TotalLine& t : TotalLines(o.totals, o.pricing))
        totals.add(t.label, t.jsonOnly ? jsonString(t.text) : jsonNumber(t.number));
    out << "{\n  \"files\": [";
    if (!files.isEmpty())
        out << "\n    " << files.join(QLatin1String(",\n    ")) << "\n  ";
    out << "],\n  \"totals\": " << totals.text(2) << "\n}\n";
}

} // namespace tw::cli
