// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcelChart.h"
#include "extraction/office/XmlNodes.h"

#include "extraction/office/OfficePieces.h"
#include "extraction/office/SmartArt.h"
#include "settings/Options.h"

#include <QHash>
#include <QStringList>
#include <QVector>

namespace tw {

namespace {

bool endsWith(const char* s, const char* suffix)
{
    // The lengths are compared first, so s + n - m never points before the start of s; an empty
    // suffix matches any string.
    const size_t n = std::strlen(s), m = std::strlen(suffix);
    return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

// Cached text of a string reference or a literal (c:strRef / c:v).
QString cachedText(const pugi::xml_node& tx)
{
    // A literal c:v wins over a string reference; only when there is none is the reference's cache
    // read.
    if (pugi::xml_node v = childLocal(tx, "v"))
        return QString::fromUtf8(v.child_value());
    QStringList parts;
    // Each cached c:pt gives its c:v, and the points are joined by single spaces: points "Q1" and
    // "Sales" give "Q1 Sales". Without a c:strRef, childLocal yields empty nodes, the loop runs
    // zero times and the result is empty.
    for (pugi::xml_node pt : childLocal(childLocal(tx, "strRef"), "strCache").children())
        if (isLocal(pt, "pt"))
            parts << QString::fromUtf8(childLocal(pt, "v").child_value());
    return parts.join(QLatin1Char(' '));
}

// Text of a c:title; autoText stands for a title the chart makes up itself.
ChartTitle readTitle(const pugi::xml_node& title, const QString& autoText)
{
    ChartTitle t;
    // An absent c:title leaves has false, so callers add nothing for it.
    if (!title)
        return t;
    t.has = true;
    const pugi::xml_node tx = childLocal(title, "tx");
    // Rich text is taken first, then the tx's reference or literal; a c:title with no c:tx at all
    // shows the text the chart makes up, given as autoText.
    if (pugi::xml_node rich = childLocal(tx, "rich"))
        t.text = DrawingTextBody(rich);
    else if (tx)
        t.text = cachedText(tx);
    else
        t.text = autoText;
    // Chart text gives line breaks as line feeds.
    t.text.replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QChar(0x000B), QLatin1Char('\n'));
    return t;
}

} // namespace

bool ReadExcelChart(const OoxmlPackage& pkg, const QString& chartPart, ExcelChart& chart, QString* error)
{
    // The chart is reset first, so a failed read leaves no title and no axes behind.
    chart = ExcelChart();
    pugi::xml_document doc;
    if (chartPart.isEmpty() || !pkg.loadXml(chartPart, doc, error))
        return false;
    const pugi::xml_node c = childLocal(doc.document_element(), "chart");
    if (!c) {
        if (error)
            *error = QStringLiteral("No chart in %1").arg(chartPart);
        return false;
    }
    const pugi::xml_node plot = childLocal(c, "plotArea");
    // axisById maps each axis's c:axId value to its element. groups holds, for each chart-type
    // element (c:barChart, c:lineChart...), its axis ids in document order. series gathers the
    // c:ser of every group.
    QHash<QString, pugi::xml_node> axisById;
    QVector<QStringList> groups;
    QVector<pugi::xml_node> series;
    for (pugi::xml_node n : plot.children()) {
        if (isLocal(n, "catAx") || isLocal(n, "valAx") || isLocal(n, "dateAx") || isLocal(n, "serAx")) {
            // QHash::insert replaces, so of two axes with the same id the later one is kept.
            axisById.insert(QString::fromUtf8(childLocal(n, "axId").attribute("val").value()), n);
        } else if (endsWith(localName(n), "Chart")) {
            QStringList ids;
            for (pugi::xml_node k : n.children()) {
                if (isLocal(k, "axId"))
                    ids << QString::fromUtf8(k.attribute("val").value());
                else if (isLocal(k, "ser"))
                    series << k;
            }
            groups << ids;
        }
    }
    // The made-up title is the series name only when the chart has exactly one series: a lone
    // series named "Revenue" under a c:title without c:tx gives "Revenue". With zero or several
    // series, or an empty name, it is "Chart Title".
    const QString seriesName = series.size() == 1 ? cachedText(childLocal(series.first(), "tx")) : QString();
    chart.title = readTitle(childLocal(c, "title"), seriesName.isEmpty() ? QStringLiteral("Chart Title") : seriesName);

    QStringList primary, secondary;
    for (const QStringList& ids : groups) {
        // Groups with fewer than two axis ids, such as a pie chart's, take no part in choosing
        // axes.
        if (ids.size() < 2)
            continue;
        // The first group with axes is primary. A later group whose first two ids differ becomes
        // secondary: groups [1,2], [1,2], [3,4] give primary 1,2 and secondary 3,4.
        if (primary.isEmpty())
            primary = ids;
        else if (secondary.isEmpty() && ids.mid(0, 2) != primary.mid(0, 2))
            secondary = ids;
    }
    // QStringList::value gives "" past the end, so the slots of a missing secondary group stay
    // empty and are skipped below.
    const QString axisIds[4] = {primary.value(0), primary.value(1), secondary.value(0), secondary.value(1)};
    for (int k = 0; k < 4; ++k) {
        const auto it = axisById.constFind(axisIds[k]);
        // An axis with c:delete val "1" or "true" counts as absent, like an id that names no axis.
        if (axisIds[k].isEmpty() || it == axisById.constEnd() || attrTrue(childLocal(*it, "delete"), "val"))
            continue;
        chart.axes[k].exists = true;
        chart.axes[k].title = readTitle(childLocal(*it, "title"), QStringLiteral("Axis Title"));
    }
    return true;
}

void AppendChartTitles(const OoxmlPackage& pkg, const QString& chartPart, const Options& options, QString& res,
                       int& usefullChars)
{
    ExcelChart chart;
    // No error is passed on, so an unreadable chart adds nothing and does not stop the caller.
    if (chartPart.isEmpty() || !ReadExcelChart(pkg, chartPart, chart))
        return;  // this chart is skipped
    if (options.checked(opt::BoxExcelIncludeChartTitles) && chart.title.has)
        AppendPiece(res, usefullChars, chart.title.text);
    if (options.checked(opt::BoxExcelIncludeChartAxis)) {
        for (const ExcelChart::Axis& axis : chart.axes)
            if (axis.exists && axis.title.has)
                AppendPiece(res, usefullChars, axis.title.text);
    }
}

} // namespace tw
