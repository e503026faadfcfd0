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

} // namespace tw
