// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountWriters.h"

#include "OutputText.h"
#include "TextWidth.h"
#include "counting/Records.h"
#include "io/NativePath.h"

#include <QFileInfo>
#include <cmath>

namespace tw::cli {

namespace {

// The totals' net-amount label; the CSV places that figure under the kAmount column.
const QString kNetAmount = QStringLiteral("Net amount");
const QString kAmount = QStringLiteral("Amount");

// Columns of the terminal table, by list column index.
const int kTableColumns[] = {ColFileName, ColWords, ColWordsNums, ColChars, ColCharsSpaces,
                             ColSentences, ColLines, ColPages, ColUniqueWords, ColRate};

// The text of a cell of the table or CSV. The name column is the path's own last part: a
// name that is not UTF-8 keeps its bytes there (the list's column shows it with U+FFFD).
QString cellText(const TListRecord& row, int column)
{
    // The path's bytes are not UTF-8; taking the name from the path itself keeps those bytes.
    if (column == ColFileName && hasRawBytes(row.Values[ColFilePath]))
        return QFileInfo(row.Values[ColFilePath]).fileName();
    return row.Values[column];
}

// Declared ahead because fileJson uses it and it is defined further down.
QString partsJson(const TextPartCounts& counts);

QString valueJson(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("null");
    if (v.metaType().id() == QMetaType::QString)
        return JsonString(v.toString());
    return JsonNumber(v.toDouble());
}

// A path that is not UTF-8 is shown with U+FFFD; its bytes follow in "path_bytes" (base64),
// so that a script can find the file it names.
void addPath(JsonObject& o, const QString& key, const QString& path)
{
    o.add(key, JsonString(displayPath(path)));
    // Only the file-path key gets "path_bytes"; the name key shows the replacement character
    // alone.
    if (key == listColumnCaptions()[ColFilePath] && hasRawBytes(path))
        o.add(QStringLiteral("path_bytes"), JsonString(QString::fromLatin1(encodeNativePath(path).toBase64())));
}

QString fileJson(const TListRecord& row, const PricingOptions& pricing, const TextPartCounts* parts)
{
    JsonObject o;
    // Every string value goes through addPath, so each is shown with displayPath.
    for (const auto& [key, value] : FileValues(row, pricing)) {
        if (value.metaType().id() == QMetaType::QString)
            addPath(o, key, value.toString());
        else
            o.add(key, valueJson(value));
    }
    if (parts)
        o.add(QStringLiteral("parts"), partsJson(*parts));
    return o.text(4);
}

QString failedFileJson(const FileResult& f)
{
    JsonObject o;
    const auto& captions = listColumnCaptions();
    addPath(o, captions[ColFilePath], f.path);
    addPath(o, captions[ColFileName], f.path == StandardInputName() ? f.path : QFileInfo(f.path).fileName());
    // An empty error means the run never reached the file, which happens only when it was
    // cancelled.
    o.add(QStringLiteral("error"), JsonString(f.error.isEmpty() ? QStringLiteral("not counted: cancelled") : f.error));
    return o.text(4);
}

// Each row's counts part by part, when the run counted them.
QVector<const TextPartCounts*> partsByRow(const CountOutput& o)
{
    // Indexed by row; an entry stays null without --parts or for a file that was not counted.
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
        // Part 0, the body, is always listed; any other part only when one of its counts is
        // nonzero, so a file without footnotes shows no footnote line.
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
        // The sum is widened to 64 bits so two large counts cannot overflow.
        o.add(captions[ColWordsNums], QString::number(qint64(c.Words) + c.Numbers));
        o.add(captions[ColChars], QString::number(c.Characters));
        o.add(captions[ColCharsSpaces], QString::number(qint64(c.Characters) + c.Spaces));
        // Indent 8 nests each part's object inside the "parts" object at indent 6, which sits
        // inside a file object at indent 4.
        parts.add(TextPartKey(p), o.text(8));
    }
    return parts.text(6);
}

QString rightTrimmed(QString s)
{
    // Strips the padding after the last cell so table lines carry no trailing spaces.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

void WriteTable(QTextStream& out, const CountOutput& o)
{
    const auto& captions = listColumnCaptions();
    QVector<QStringList> grid;
    QStringList head;
    // With --paths the name column shows the whole path, both in the header and in the cells.
    for (int c : kTableColumns)
        head << captions[c == ColFileName && o.showPaths ? ColFilePath : c];
    head << kAmount;
    grid << head;
    const QVector<const TextPartCounts*> parts = partsByRow(o);
    for (int r = 0; r < o.rows.size(); ++r) {
        const TListRecord& row = o.rows.at(r);
        QStringList line;
        for (int c : kTableColumns)
            line << cellText(row, c == ColFileName && o.showPaths ? ColFilePath : c);
        line << FloatToStrMy(RowAmount(row, o.pricing));
        grid << line;
        if (!parts.at(r))
            continue;
        // A line per part under the file: its words and characters.
        for (TextPart p : shownParts(*parts.at(r))) {
            const PartCounts& c = (*parts.at(r))[p];
            // One cell per column of the header, left empty after the fourth count; cells 1 to 4
            // follow the table's order: words, words and numbers, characters, characters and
            // spaces.
            QStringList partLine(head.size());
            partLine[0] = QStringLiteral("  ") + TextPartCaption(p);
            partLine[1] = QString::number(c.Words);
            partLine[2] = QString::number(qint64(c.Words) + c.Numbers);
            partLine[3] = QString::number(c.Characters);
            partLine[4] = QString::number(qint64(c.Characters) + c.Spaces);
            grid << partLine;
        }
    }
    // Column widths are the largest display width of any cell in the header, the rows and the part
    // lines, so wide characters still line up.
    QVector<int> width(head.size(), 0);
    for (const QStringList& line : grid)
        for (int i = 0; i < line.size(); ++i)
            width[i] = qMax(width[i], DisplayWidth(line[i]));
    for (const QStringList& line : grid) {
        QStringList cells;
        for (int i = 0; i < line.size(); ++i)
            cells << PadToWidth(line[i], width[i], i == 0);
        WriteNativeLine(out, rightTrimmed(cells.join(QLatin1String("  "))));
    }
    out << "\n";
    // Totals marked jsonOnly are left out; each label is padded to 22 columns.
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
    for (const auto& column : Money().columns())
        header << column.first;
    // Part by part: two columns a part, after the money.
    if (o.parts) {
        // Every part gets its columns, not only the shown ones, so each row has as many fields as
        // the header.
        for (int p = 0; p < kTextPartCount; ++p)
            header << CsvField(TextPartCaption(TextPart(p)) + QStringLiteral(": ") + captions[ColWordsNums])
                   << CsvField(TextPartCaption(TextPart(p)) + QStringLiteral(": ") + captions[ColCharsSpaces]);
    }
    out << header.join(QLatin1Char(',')) << "\n";
    const QVector<const TextPartCounts*> parts = partsByRow(o);
    for (int r = 0; r < o.rows.size(); ++r) {
        const TListRecord& row = o.rows.at(r);
        QStringList fields;
        for (int c = 0; c < kListColumnCount; ++c)
            fields << CsvField(cellText(row, c));
        for (const auto& column : Money::of(RowAmount(row, o.pricing), o.pricing).columns())
            fields << CsvField(FloatToStrMy(column.second));
        if (o.parts) {
            // A row without part counts takes a default-constructed TextPartCounts, so its field
            // count still matches the header.
            for (const PartCounts& c : parts.at(r) ? parts.at(r)->parts : TextPartCounts().parts)
                fields << QString::number(qint64(c.Words) + c.Numbers)
                       << QString::number(qint64(c.Characters) + c.Spaces);
        }
        WriteNativeLine(out, fields.join(QLatin1Char(',')));
    }
    // The totals as a last row, each figure under the column it sums.
    QStringList totals(int(header.size()));
    totals[ColFileName] = QStringLiteral("Totals");
    for (const TotalLine& t : TotalLines(o.totals, o.pricing)) {
        // The net amount total goes under the per-file Amount column.
        const QString column = t.label == kNetAmount ? kAmount : t.label;
        // Header entries are already quoted by CsvField, so the label is quoted the same way
        // before the search.
        const qsizetype at = header.indexOf(CsvField(column));
        if (at >= 0 && !t.jsonOnly)
            totals[at] = CsvField(t.money ? FormatFixed2(*t.number) : t.text);
    }
    out << totals.join(QLatin1Char(',')) << "\n";
}

void WriteJson(QTextStream& out, const CountOutput& o)
{
    QStringList files;
    // Every entry in entry order, failed ones too; part counts are added only under --parts.
    for (const FileResult& f : o.run.files)
        files << (f.row >= 0 ? fileJson(o.rows.at(f.row), o.pricing, o.parts ? f.parts.get() : nullptr)
                             : failedFileJson(f));
    JsonObject totals;
    for (const auto& [label, value] : TotalValues(o.totals, o.pricing))
        totals.add(label, valueJson(value));
    out << "{\n  \"files\": [";
    // With no files the array stays empty on one line: "files": [].
    if (!files.isEmpty())
        out << "\n    " << files.join(QLatin1String(",\n    ")) << "\n  ";
    out << "],\n  \"totals\": " << totals.text(2) << "\n}\n";
}

} // namespace tw::cli
