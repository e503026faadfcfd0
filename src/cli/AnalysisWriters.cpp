// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisWriters.h"

#include "OutputText.h"
#include "TextWidth.h"

namespace tw::cli {

namespace {

// Builds one object keyed by band, each band an inline segments/words pair. indent is passed to
// text() for the depth where the caller places the object: 6 inside a file entry, 4 inside totals.
QString bandsJson(const BandTallies& bands, int indent)
{
    JsonObject o;
    for (int b = 0; b < kBandCount; ++b) {
        JsonObject band;
        band.add(QStringLiteral("segments"), JsonNumber(double(bands[size_t(b)].segments)));
        band.add(QStringLiteral("words"), JsonNumber(double(bands[size_t(b)].words)));
        o.add(BandKey(Band(b)), band.inlineText());
    }
    return o.text(indent);
}

QString scoreText(const SegmentResult& s)
{
    // A negative score means the segment has none; it becomes an empty CSV field.
    return s.score < 0 ? QString() : QString::number(s.score);
}

QString segmentsJson(const QVector<SegmentResult>& segments)
{
    QStringList items;
    for (const SegmentResult& s : segments) {
        JsonObject o;
        o.add(QStringLiteral("text"), JsonString(s.text));
        o.add(QStringLiteral("words"), JsonNumber(s.words));
        o.add(QStringLiteral("band"), JsonString(BandKey(s.band)));
        // A missing score and a missing match are written as JSON null, not as -1 or "".
        o.add(QStringLiteral("score"), s.score < 0 ? QStringLiteral("null") : JsonNumber(s.score));
        o.add(QStringLiteral("match"), s.match.isEmpty() ? QStringLiteral("null") : JsonString(s.match));
        items << o.inlineText();
    }
    if (items.isEmpty())
        return QStringLiteral("[]");
    // Each segment object goes on its own line, indented for its place inside a file entry; an
    // empty list stays "[]".
    return QStringLiteral("[\n        ") + items.join(QLatin1String(",\n        ")) + QStringLiteral("\n      ]");
}

// The rows of the analysed files in the order of the paths given; the others as their errors.
template <typename Analysed, typename Failed> void eachFile(const AnalysisOutput& o, Analysed analysed, Failed failed)
{
    // k indexes priced.files and result.files, which hold only analysed files, so it advances only
    // for rows >= 0. Example: run.files with rows 0, -1, 1 gives analysed(k=0), failed,
    // analysed(k=1). Both lists must hold one entry per analysed file, in run.files order.
    int k = 0;
    for (const FileResult& f : o.run.files) {
        if (f.row >= 0) {
            analysed(o.priced.files.at(k), o.result.files.at(k));
            ++k;
        } else {
            failed(f);
        }
    }
}

void writeAligned(QTextStream& out, const QVector<QStringList>& grid)
{
    // The column count is taken from the first line, the header. Each width is the widest display
    // width in its column, so wide characters are measured as they print.
    QVector<int> width(grid.value(0).size(), 0);
    for (const QStringList& line : grid)
        for (int i = 0; i < line.size(); ++i)
            width[i] = qMax(width[i], DisplayWidth(line[i]));
    for (const QStringList& line : grid) {
        QStringList cells;
        for (int i = 0; i < line.size(); ++i)
            cells << PadToWidth(line[i], width[i], i == 0);
        // Columns are separated by two spaces; trimmed removes padding at both ends of the line.
        out << cells.join(QLatin1String("  ")).trimmed() << "\n";
    }
}

QString money(double v, const PricingOptions& p)
{
    // The amount with two decimals, followed by the currency from the pricing options.
    return FormatFixed2(v) + QLatin1Char(' ') + p.currency;
}

}  // namespace

void WriteAnalysisTable(QTextStream& out, const AnalysisOutput& o)
{
    // Files across, the words of each band.
    QVector<QStringList> grid;
    QStringList head{QStringLiteral("File")};
    for (int b = 0; b < kBandCount; ++b)
        head << BandKey(Band(b));
    head << QStringLiteral("Weighted words") << QStringLiteral("Amount");
    grid << head;
    // Only analysed files get a row; failed files are passed over here, while JSON lists them with
    // their errors.
    eachFile(
        o,
        [&](const PricedFile& f, const FileAnalysis&) {
            QStringList line{f.name};
            // f.bands is in band order, which matches the header columns built above.
            for (const BandTally& t : f.bands)
                line << QString::number(t.words);
            line << FormatFixed2(f.weightedWords) << FloatToStrMy(f.amount);
            grid << line;
        },
        [](const FileResult&) {});
    out << "Words per band:\n";
    writeAligned(out, grid);
    out << "\n";

    // The totals, band by band.
    QVector<QStringList> bands;
    bands << QStringList{QStringLiteral("Band"), QStringLiteral("Segments"), QStringLiteral("Words"),
                         QStringLiteral("Share"), QStringLiteral("Weighted words")};
    qint64 segments = 0, words = 0;
    for (int b = 0; b < kBandCount; ++b) {
        const BandTally& t = o.priced.bands[size_t(b)];
        // Shares are percentages: 1000 words at a share of 25 show 250.00 weighted words.
        const double share = o.priced.grid.shares[size_t(b)];
        bands << QStringList{BandCaption(Band(b)), QString::number(t.segments), QString::number(t.words),
                             FormatPercent2(share), FormatFixed2(double(t.words) * share / 100.0)};
        segments += t.segments;
        words += t.words;
    }
    // The segment and word totals are summed over the bands. The share cell stays empty, and the
    // weighted total comes from the priced result rather than from the rounded cells above.
    bands << QStringList{QStringLiteral("Total"), QString::number(segments), QString::number(words), QString(),
                         FormatFixed2(o.priced.weightedWords)};
    writeAligned(out, bands);
    out << "\n";
    const auto line = [&](const QString& label, const QString& value) {
        // The label and its colon are padded to 22 characters, so the values line up in one
        // column.
        out << QString(label + QLatin1Char(':')).leftJustified(22) << value << "\n";
    };
    line(QStringLiteral("Files"), QString::number(o.priced.files.size()));
    line(QStringLiteral("Weighted words"), FormatFixed2(o.priced.weightedWords));
    line(QStringLiteral("Rate"), FloatToStrMy(o.pricing.rate));
    line(QStringLiteral("Net amount"), money(o.priced.netAmount, o.pricing));
    line(QStringLiteral("Discount %"), FormatPercent2(o.pricing.discount));
    line(QStringLiteral("Discount amount"), money(o.priced.discountAmount, o.pricing));
    line(QStringLiteral("Tax %"), FormatPercent2(o.pricing.tax));
    line(QStringLiteral("Tax amount"), money(o.priced.taxAmount, o.pricing));
    line(QStringLiteral("Total amount"), money(o.priced.totalAmount, o.pricing));
    // The segment list follows only when --segments was given.
    if (!o.segments)
        return;
    out << "\nSegments:\n";
    eachFile(
        o,
        [&](const PricedFile& f, const FileAnalysis& a) {
            int n = 0;
            for (const SegmentResult& s : a.segments) {
                // Segments are numbered from 1 within each file and shown as name:n.
                out << f.name << ":" << ++n << "  " << BandKey(s.band);
                if (s.score >= 0)
                    out << " " << s.score;
                out << "  " << s.words << (s.words == 1 ? " word  " : " words  ") << s.text << "\n";
                // The matched text gets its own line only when it differs from the segment's text,
                // so exact matches add nothing.
                if (!s.match.isEmpty() && s.match != s.text)
                    out << "    matches: " << s.match << "\n";
            }
        },
        [](const FileResult&) {});
}

void WriteAnalysisCsv(QTextStream& out, const AnalysisOutput& o)
{
    // With segments the CSV is only the segment table, so the per-file and total rows are not
    // written.
    if (o.segments) {
        out << "File,Segment,Band,Score,Words,Text,Match\n";
        eachFile(
            o,
            [&](const PricedFile& f, const FileAnalysis& a) {
                int n = 0;
                // n restarts for every file; a missing score or match leaves its field empty.
                for (const SegmentResult& s : a.segments)
                    out << CsvField(f.name) << "," << ++n << "," << BandKey(s.band) << "," << scoreText(s) << ","
                        << s.words << "," << CsvField(s.text) << "," << CsvField(s.match) << "\n";
            },
            [](const FileResult&) {});
        return;
    }
    QStringList header{QStringLiteral("File")};
    for (int b = 0; b < kBandCount; ++b)
        header << BandKey(Band(b)) + QStringLiteral(" segments") << BandKey(Band(b)) + QStringLiteral(" words");
    header << QStringLiteral("Weighted words") << QStringLiteral("Amount");
    out << header.join(QLatin1Char(',')) << "\n";
    const auto row = [&](const QString& name, const BandTallies& bands, double weighted, const QString& amount) {
        QStringList fields{CsvField(name)};
        for (const BandTally& t : bands)
            fields << QString::number(t.segments) << QString::number(t.words);
        // Weighted words and amount go through CsvField, as the file name does.
        fields << CsvField(FormatFixed2(weighted)) << CsvField(amount);
        out << fields.join(QLatin1Char(',')) << "\n";
    };
    eachFile(
        o,
        [&](const PricedFile& f, const FileAnalysis&) {
            row(f.name, f.bands, f.weightedWords, FloatToStrMy(f.amount));
        },
        [](const FileResult&) {});
    // The totals row shows the total amount formatted with two decimals, whereas file rows use
    // FloatToStrMy.
    row(QStringLiteral("Totals"), o.priced.bands, o.priced.weightedWords, FormatFixed2(o.priced.totalAmount));
}

void WriteAnalysisJson(QTextStream& out, const AnalysisOutput& o)
{
    QStringList files;
    eachFile(
        o,
        [&](const PricedFile& f, const FileAnalysis& a) {
            JsonObject obj;
            obj.add(QStringLiteral("file"), JsonString(f.name));
            obj.add(QStringLiteral("bands"), bandsJson(f.bands, 6));
            obj.add(QStringLiteral("weighted_words"), JsonNumber(f.weightedWords));
            obj.add(QStringLiteral("amount"), JsonNumber(f.amount));
            if (o.segments)
                obj.add(QStringLiteral("segments"), segmentsJson(a.segments));
            files << obj.text(4);
        },
        [&](const FileResult& f) {
            // A file that was not analysed is listed with its path and error; an empty error is
            // reported as cancelled.
            JsonObject obj;
            obj.add(QStringLiteral("file"), JsonString(f.path));
            obj.add(QStringLiteral("error"),
                    JsonString(f.error.isEmpty() ? QStringLiteral("not analysed: cancelled") : f.error));
            files << obj.text(4);
        });
    JsonObject totals;
    totals.add(QStringLiteral("bands"), bandsJson(o.priced.bands, 4));
    totals.add(QStringLiteral("weighted_words"), JsonNumber(o.priced.weightedWords));
    totals.add(QStringLiteral("amount"), JsonNumber(o.priced.totalAmount));
    totals.add(QStringLiteral("net_amount"), JsonNumber(o.priced.netAmount));
    totals.add(QStringLiteral("discount_amount"), JsonNumber(o.priced.discountAmount));
    totals.add(QStringLiteral("tax_amount"), JsonNumber(o.priced.taxAmount));
    totals.add(QStringLiteral("currency"), JsonString(o.pricing.currency));
    // The array is assembled by hand, so an empty list prints as "[]" and each entry starts on its
    // own line at indent 4.
    out << "{\n  \"files\": [";
    if (!files.isEmpty())
        out << "\n    " << files.join(QLatin1String(",\n    ")) << "\n  ";
    // The totals object is laid out at indent 2 to sit after its key inside the outer object.
    out << "],\n  \"totals\": " << totals.text(2) << "\n}\n";
}

}  // namespace tw::cli
