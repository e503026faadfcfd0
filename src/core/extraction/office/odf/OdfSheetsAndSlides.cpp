// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfSheetsAndSlides.h"

#include "OdfDrawing.h"
#include "OdfParts.h"
#include "OdfText.h"
#include "batch/BatchContext.h"
#include "extraction/office/OfficePieces.h"
#include "extraction/office/OoxmlPackage.h"
#include "extraction/office/excel/SheetCells.h"
#include "settings/Options.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace tw {

namespace {

using odf::Names;
using odf::Ns;

// The limits of a sheet, as the office suites have them: repeated rows and columns beyond
// are no cells.
constexpr qint64 kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// Code units of one sheet's cell text: repeated cells must not take the machine's memory.
constexpr qsizetype kMaxSheetText = qsizetype(64) << 20;

bool is(const pugi::xml_node& n, const char* local)
{
    return std::strcmp(odf::localPart(n.name()), local) == 0;
}

// Names of the automatic styles that hide what uses them: table:display="false" (a sheet),
// presentation:visibility="hidden" is not here (hidden slides are read, as PowerPoint's are).
std::set<std::string> hiddenTableStyles(const pugi::xml_node& automaticStyles)
{
    std::set<std::string> hidden;
    for (const pugi::xml_node& s : automaticStyles.children())
        for (const pugi::xml_node& p : s.children())
            if (is(p, "table-properties") && std::strcmp(Names::attr(p, "display").value(), "false") == 0)
                hidden.insert(Names::attr(s, "name").value());
    return hidden;
}

bool isHiddenVisibility(const pugi::xml_node& n)
{
    const char* v = Names::attr(n, "visibility").value();
    return std::strcmp(v, "collapse") == 0 || std::strcmp(v, "filter") == 0;
}

// The cells of one sheet as copying them gives: cells joined by tabs, rows ended by CR LF,
// from the first row with text to the last; hidden rows and columns left out unless included.
class SheetCells {
public:
    SheetCells(bool includeHidden) : m_includeHidden(includeHidden) { }

    bool read(const pugi::xml_node& table, QString* error)
    {
        columns(table, 0);
        rows(table, 0);
        if (m_tooLarge && error)
            *error = QStringLiteral("The sheet holds more repeated cells than can be read.");
        return !m_tooLarge;
    }
    QString text() const { return xlsx::FoldTabs(m_out); }

private:
    void columns(const pugi::xml_node& parent, int depth)
    {
        for (const pugi::xml_node& c : parent.children()) {
            if (is(c, "table-column")) {
                const int repeat = std::clamp(Names::attr(c, "number-columns-repeated").as_int(1), 1, kMaxColumns);
                for (int k = 0; k < repeat && int(m_hiddenColumns.size()) < kMaxColumns; ++k)
                    m_hiddenColumns.push_back(isHiddenVisibility(c));
            } else if (depth < 8
                       && (is(c, "table-columns") || is(c, "table-header-columns") || is(c, "table-column-group"))) {
                columns(c, depth + 1);
            }
        }
    }

    void rows(const pugi::xml_node& parent, int depth)
    {
        for (const pugi::xml_node& r : parent.children()) {
            if (m_tooLarge || m_row >= kMaxRows)
                return;
            if (is(r, "table-row")) {
                row(r);
            } else if (depth < 8 && (is(r, "table-rows") || is(r, "table-header-rows") || is(r, "table-row-group"))) {
                rows(r, depth + 1);
            }
        }
    }

    void row(const pugi::xml_node& r)
    {
        const qint64 repeat =
            std::clamp<qint64>(Names::attr(r, "number-rows-repeated").as_llong(1), 1, kMaxRows - m_row);
        m_row += repeat;
        if (!m_includeHidden && isHiddenVisibility(r))
            return;
        QString line;
        bool first = true;  // no tab before the first shown cell
        int col = 0;
        int lastText = -1;  // the length of line after the last cell with text
        for (const pugi::xml_node& c : r.children()) {
            if (!is(c, "table-cell") && !is(c, "covered-table-cell"))
                continue;
            const int times = std::clamp(Names::attr(c, "number-columns-repeated").as_int(1), 1, kMaxColumns - col);
            const QString text = xlsx::QuoteCellText(odf::containerText(c, kCellConventions()));
            for (int k = 0; k < times && col < kMaxColumns; ++k, ++col) {
                const bool hidden = col < int(m_hiddenColumns.size()) && m_hiddenColumns[size_t(col)];
                if (hidden && !m_includeHidden)
                    continue;
                if (!first)
                    line += QLatin1Char('\t');
                first = false;
                line += text;
                if (!text.isEmpty())
                    lastText = int(line.size());
                if (line.size() > kMaxSheetText) {
                    m_tooLarge = true;
                    return;
                }
            }
            if (col >= kMaxColumns)
                break;
        }
        if (lastText < 0) {
            m_emptyRows += repeat;  // written only when a row with text follows
            return;
        }
        line.truncate(lastText);
        if (m_started) {
            for (qint64 k = 0; k < m_emptyRows; ++k)
                m_out += QLatin1String("\r\n");
        }
        m_emptyRows = 0;
        m_started = true;
        for (qint64 k = 0; k < repeat; ++k) {
            m_out += line;
            m_out += QLatin1String("\r\n");
            if (m_out.size() > kMaxSheetText) {
                m_tooLarge = true;
                return;
            }
        }
    }

    static const odf::TextConventions& kCellConventions()
    {
        // A cell's paragraphs as one text with line feeds, as copying gives them.
        static const odf::TextConventions c{QStringLiteral("\n"), QChar(0x0A), false};
        return c;
    }

    bool m_includeHidden;
    std::vector<bool> m_hiddenColumns;
    QString m_out;
    qint64 m_row = 0;
    qint64 m_emptyRows = 0;
    bool m_started = false;
    bool m_tooLarge = false;
};

// Charts are read by the options of the Excel page in every format.
void chartOptions(const Options& o, odf::DrawingOptions& d)
{
    d.charts = o.checked(opt::BoxExcelIncludeCharts);
    d.chartTitles = o.checked(opt::BoxExcelIncludeChartTitles);
    d.chartAxes = o.checked(opt::BoxExcelIncludeChartAxis);
}

pugi::xml_node contentOf(const odf::OdfParts& doc, const char* local)
{
    Names names;
    names.enter(doc.root);
    names.enter(doc.body);
    return odf::childElement(names, doc.body, Ns::Office, local);
}

void appendAll(QString& res, int& usefullChars, const QStringList& pieces, TextPart part)
{
    const TextPartScope scope(part);
    for (const QString& p : pieces)
        AppendPiece(res, usefullChars, p);
}

template <typename Read>
void extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx, Read read)
{
    OoxmlPackage package;
    odf::OdfParts parts;
    QString error;
    if (!odf::loadOdfFile(path, package, parts, &error) || !read(parts, package.isOpen() ? &package : nullptr, error)) {
        ctx.reportError(officeOpenFailureMessage(OfficeFamily::OpenOffice), error);
        return;
    }
}

}  // namespace

bool GetOdfSpreadsheetContent(const odf::OdfParts& doc, const OoxmlPackage* package, BatchContext& ctx, QString& res,
                              int& usefullChars, QString* error)
{
    const Options& o = ctx.options;
    const pugi::xml_node spreadsheet = contentOf(doc, "spreadsheet");
    if (!spreadsheet) {
        if (error)
            *error = QStringLiteral("The document is not a spreadsheet");
        return false;
    }
    const bool includeHidden = o.checked(opt::BoxExcelIncludeHiddenCells);
    const std::set<std::string> hiddenSheets = hiddenTableStyles(doc.automaticStyles);
    odf::DrawingOptions shapes;
    shapes.autoShapes = o.checked(opt::BoxExcelIncludeAutoShapes);
    shapes.textBoxes = shapes.autoShapes && o.checked(opt::BoxExcelIncludeTextBoxes);
    shapes.wordArt = shapes.autoShapes && o.checked(opt::BoxExcelIncludeWordArt);
    shapes.grouped = o.checked(opt::BoxExcelIncludeGrouped);
    shapes.placeholders = shapes.textBoxes;
    odf::DrawingOptions charts = shapes;
    chartOptions(o, charts);
    charts.autoShapes = charts.textBoxes = charts.wordArt = charts.placeholders = false;
    shapes.charts = false;
    const odf::ChartSource chartSource(package);
    for (const pugi::xml_node& table : spreadsheet.children()) {
        if (!is(table, "table"))
            continue;
        if (ctx.cancelRequested())
            return true;
        const size_t start = size_t(res.size());
        if (o.checked(opt::BoxExcelIncludePlainText)) {
            const bool hidden = hiddenSheets.count(Names::attr(table, "style-name").value()) > 0;
            if (!hidden || includeHidden) {
                const TextPartScope part(hidden ? TextPart::Hidden : TextPart::Body);
                SheetCells cells(includeHidden);
                if (!cells.read(table, error))
                    return false;
                const QString text = cells.text();
                if (!text.isEmpty())
                    AppendPiece(res, usefullChars, text);
            }
        }
        if (o.checked(opt::BoxExcelIncludeSheetTitles))
            AppendPiece(res, usefullChars, QString::fromUtf8(Names::attr(table, "name").value()));
        if (o.checked(opt::BoxExcelIncludeComments))
            appendAll(res, usefullChars, odf::annotationTexts(table), TextPart::Comments);
        // Shapes, then charts, as a worksheet's are read.
        if (shapes.autoShapes)
            odf::DrawingWalk::append(table, shapes, chartSource, res, usefullChars);
        if (charts.charts)
            odf::DrawingWalk::append(table, charts, chartSource, res, usefullChars);
        DropSoftHyphens(res, qsizetype(start));
    }
    return true;
}

void GetOdfPresentationContent(const odf::OdfParts& doc, const OoxmlPackage* package, BatchContext& ctx, QString& res,
                               int& usefullChars)
{
    const Options& o = ctx.options;
    odf::DrawingOptions shapes;
    shapes.placeholders = o.checked(opt::BoxPPTIncludePlaceHolders);
    shapes.textBoxes = o.checked(opt::BoxPPTIncludeTextBoxes);
    shapes.tables = shapes.textBoxes;
    shapes.autoShapes = o.checked(opt::BoxPPTIncludeAutoShapes);
    shapes.wordArt = o.checked(opt::BoxPPTIncludeWordArt);
    shapes.grouped = o.checked(opt::BoxPPTIncludeGrouped);
    chartOptions(o, shapes);
    // A notes page: its notes and whatever other text boxes it holds.
    odf::DrawingOptions notes;
    notes.autoShapes = notes.wordArt = notes.charts = false;
    const odf::ChartSource chartSource(package);
    const pugi::xml_node presentation = contentOf(doc, "presentation");
    for (const pugi::xml_node& page : presentation.children()) {
        if (!is(page, "page"))
            continue;
        if (ctx.cancelRequested())
            return;
        const size_t start = size_t(res.size());
        // As a PowerPoint slide is read: comments, the shapes, the notes page.
        if (o.checked(opt::BoxPPTIncludeComments)) {
            const TextPartScope part(TextPart::Comments);
            for (const pugi::xml_node& c : page.children())
                if (is(c, "annotation"))
                    AppendPiece(res, usefullChars, odf::paragraphsText(c));
        }
        odf::DrawingWalk::append(page, shapes, chartSource, res, usefullChars);
        if (o.checked(opt::BoxPPTIncludeNotes)) {
            // Everything of the notes page is notes.
            for (const pugi::xml_node& c : page.children())
                if (is(c, "notes"))
                    odf::DrawingWalk::append(c, notes, chartSource, res, usefullChars, TextPart::Notes);
        }
        DropSoftHyphens(res, qsizetype(start));
    }
}

void OdfSpreadsheetExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    extract(path, res, usefullChars, ctx, [&](const odf::OdfParts& doc, const OoxmlPackage* package, QString& error) {
        return GetOdfSpreadsheetContent(doc, package, ctx, res, usefullChars, &error);
    });
}

void OdfPresentationExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    extract(path, res, usefullChars, ctx, [&](const odf::OdfParts& doc, const OoxmlPackage* package, QString& error) {
        if (!contentOf(doc, "presentation")) {
            error = QStringLiteral("The document is not a presentation");
            return false;
        }
        GetOdfPresentationContent(doc, package, ctx, res, usefullChars);
        return true;
    });
}

}  // namespace tw
