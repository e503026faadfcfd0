// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The titles of a chart part: the chart title and the titles of the category and value axes
// of the primary and secondary axis groups.

#include "extraction/office/OoxmlPackage.h"

#include <QString>

namespace tw {

struct ChartTitle {
    bool has = false;  // the title is shown
    QString text;
};

struct ExcelChart {
    ChartTitle title;
    // Axes in the order (category, primary), (value, primary), (category, secondary),
    // (value, secondary); exists is false where the chart has no such axis.
    struct Axis {
        bool exists = false;
        ChartTitle title;
    } axes[4];
};

bool ReadExcelChart(const OoxmlPackage& pkg, const QString& chartPart, ExcelChart& chart, QString* error = nullptr);

class Options;

// Appends the chart's title and axis titles as pieces, as the chart options of the Excel page
// ask ("Charts" is the caller's to check); a chart that cannot be read adds nothing.
void AppendChartTitles(const OoxmlPackage& pkg, const QString& chartPart, const Options& options, QString& res,
                       int& usefullChars);

} // namespace tw
