#include "CountWriters.h"

#include "OutputText.h"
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

QString partsJson(const TextPartCounts& counts);

QString columnJson(const TListRecord& row, int column)
{
    if (column == ColFilePath || column == ColFileName)
        return JsonString(row.Values[column]);
    return row.showsNumber(column) ? JsonNumber(row.Numbers[column]) : QStringLiteral("null");
}

QString fileJson(const TListRecord& row, const PricingOptions& pricing, const TextPartCounts* parts)
{
    const auto& captions = listColumnCaptions();
    JsonObject o;
    for (int c = 0; c < kListColumnCount; ++c)
        o.add(captions[c], columnJson(row, c));
    for (const auto& [label, value] : moneyColumns(Money::of(RowAmount(row, pricing), pricing)))
        o.add(label, JsonNumber(value));
    if (parts)
        o.add(QStringLiteral("parts"), partsJson(*parts));
    return o.text(4);
}

QString failedFileJson(const FileResult& f)
{
    JsonObject o;
    const auto& captions = listColumnCaptions();
    o.add(captions[ColFilePath], JsonString(f.path));
    o.add(captions[ColFileName], JsonString(f.path == StandardInputName() ? f.path : QFileInfo(f.path).fileName()));
    o.add(QStringLiteral("error"), JsonString(f.error.isEmpty() ? QStringLiteral("not counted: cancelled") : f.error));
    return o.text(4);
}

// Each row's counts part by part, when the run counted them.
QVector<const TextPartCounts*> partsByRow(const CountOutput& o)
{
    QVector<const TextPartCounts*> parts(o.rows.size(), nullptr);
    if (o.parts) {
        for (const FileResult& f : o.run.files)
            if (f.row >= 0 && f.row < parts.size())
                parts[f.row] = f.parts.get();
    }
    return parts;
}

// The parts a file's text has, the body always, in their order.
QVector<TextPart> shownParts(const TextPartCounts& counts)
{
    QVector<TextPart> shown;
    for (int p = 0; p < kTextPartCount; ++p) {
        const PartCounts& c = counts.parts[size_t(p)];
        if (p == 0 || c.Words || c.Numbers || c.Characters || c.Spaces)
            shown << TextPart(p);
    }
    return shown;
}

QString partsJson(const TextPartCounts& counts)
{
    const auto& captions = listColumnCaptions();
    JsonObject parts;
    for (TextPart p : shownParts(counts)) {
        const PartCounts& c = counts[p];
        JsonObject o;
        o.add(captions[ColWords], QString::number(c.Words));
        o.add(captions[ColWordsNums], QString::number(qint64(c.Words) + c.Numbers));
        o.add(captions[ColChars], QString::number(c.Characters));
        o.add(captions[ColCharsSpaces], QString::number(qint64(c.Characters) + c.Spaces));
        parts.add(TextPartKey(p), o.text(8));
    }
    return parts.text(6);
}

QString rightTrimmed(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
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
    const QVector<const TextPartCounts*> parts = partsByRow(o);
    for (int r = 0; r < o.rows.size(); ++r) {
        const TListRecord& row = o.rows.at(r);
        QStringList line;
        for (int c : kTableColumns)
            line << row.Values[c == ColFileName && o.showPaths ? ColFilePath : c];
        line << FloatToStrMy(RowAmount(row, o.pricing));
        grid << line;
        if (!parts.at(r))
            continue;
        // A line per part under the file: its words and characters.
        for (TextPart p : shownParts(*parts.at(r))) {
            const PartCounts& c = (*parts.at(r))[p];
            QStringList partLine(head.size());
            partLine[0] = QStringLiteral("  ") + TextPartCaption(p);
            partLine[1] = QString::number(c.Words);
            partLine[2] = QString::number(qint64(c.Words) + c.Numbers);
            partLine[3] = QString::number(c.Characters);
            partLine[4] = QString::number(qint64(c.Characters) + c.Spaces);
            grid << partLine;
        }
    }
    QVector<int> width(head.size(), 0);
    for (const QStringList& line : grid)
        for (int i = 0; i < line.size(); ++i)
            width[i] = qMax(width[i], DisplayWidth(line[i]));
    for (const QStringList& line : grid) {
        QStringList cells;
        for (int i = 0; i < line.size(); ++i)
            cells << PadToWidth(line[i], width[i], i == 0);
        out << rightTrimmed(cells.join(QLatin1String("  "))) << "\n";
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
        header << CsvField(c);
    for (const auto& column : moneyColumns(Money()))
        header << column.first;
    // Part by part: two columns a part, after the money.
    if (o.parts) {
        for (int p = 0; p < kTextPartCount; ++p)
            header << CsvField(TextPartCaption(TextPart(p)) + QStringLiteral(": ") + captions[ColWordsNums])
                   << CsvField(TextPartCaption(TextPart(p)) + QStringLiteral(": ") + captions[ColCharsSpaces]);
    }
    out << header.join(QLatin1Char(',')) << "\n";
    const QVector<const TextPartCounts*> parts = partsByRow(o);
    for (int r = 0; r < o.rows.size(); ++r) {
        const TListRecord& row = o.rows.at(r);
        QStringList fields;
        for (const QString& v : row.Values)
            fields << CsvField(v);
        for (const auto& column : moneyColumns(Money::of(RowAmount(row, o.pricing), o.pricing)))
            fields << CsvField(FloatToStrMy(column.second));
        if (o.parts) {
            for (const PartCounts& c : parts.at(r) ? parts.at(r)->parts : TextPartCounts().parts)
                fields << QString::number(qint64(c.Words) + c.Numbers)
                       << QString::number(qint64(c.Characters) + c.Spaces);
        }
        out << fields.join(QLatin1Char(',')) << "\n";
    }
    // The totals as a last row, each figure under the column it sums.
    QStringList totals(int(header.size()));
    totals[ColFileName] = QStringLiteral("Totals");
    for (const TotalLine& t : TotalLines(o.totals, o.pricing)) {
        const QString column = t.label == kNetAmount ? kAmount : t.label;
        const qsizetype at = header.indexOf(CsvField(column));
        if (at >= 0 && !t.jsonOnly)
            totals[at] = CsvField(t.money ? FormatFixed2(*t.number) : t.text);
    }
    out << totals.join(QLatin1Char(',')) << "\n";
}

void WriteJson(QTextStream& out, const CountOutput& o)
{
    QStringList files;
    for (const FileResult& f : o.run.files)
        files << (f.row >= 0 ? fileJson(o.rows.at(f.row), o.pricing, o.parts ? f.parts.get() : nullptr)
                             : failedFileJson(f));
    JsonObject totals;
    for (const TotalLine& t : TotalLines(o.totals, o.pricing))
        totals.add(t.label, t.jsonOnly ? JsonString(t.text) : JsonNumber(t.number));
    out << "{\n  \"files\": [";
    if (!files.isEmpty())
        out << "\n    " << files.join(QLatin1String(",\n    ")) << "\n  ";
    out << "],\n  \"totals\": " << totals.text(2) << "\n}\n";
}

} // namespace tw::cli
