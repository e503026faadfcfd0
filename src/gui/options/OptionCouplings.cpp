// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionCouplings.h"

#include "OptionBinder.h"

#include <QAbstractButton>
#include <QWidget>

namespace tw::gui {

namespace {

// Looks a control up through the binder by name and returns it only when it is a button; a missing
// name or another control type gives null, which the two helpers below turn into false or a no-op.
QAbstractButton* box(const OptionBinder& binder, const char* name)
{
    return qobject_cast<QAbstractButton*>(binder.control(QLatin1String(name)));
}

bool isChecked(const OptionBinder& binder, const char* name)
{
    const QAbstractButton* b = box(binder, name);
    return b && b->isChecked();
}

void setEnabled(const OptionBinder& binder, const char* name, bool enabled)
{
    if (QAbstractButton* b = box(binder, name))
        b->setEnabled(enabled);
}

} // namespace

// Searches root's descendants by object name instead of asking the binder, so any widget
// containing the Excel tab will do; with no "Charts" box nothing changes, otherwise each dependent
// box found is enabled exactly while "Charts" is checked.
void applyExcelChartRule(const QWidget* root)
{
    const auto* charts = root->findChild<QAbstractButton*>(QStringLiteral("BoxExcelIncludeCharts"));
    if (!charts)
        return;
    for (const char* name : {"BoxExcelIncludeChartTitles", "BoxExcelIncludeChartAxis"})
        if (auto* b = root->findChild<QAbstractButton*>(QLatin1String(name)))
            b->setEnabled(charts->isChecked());
}

// optionName is a control name followed by ".Checked"; only the four names below react, and any
// other is ignored.
void runOptionCouplings(const OptionBinder& binder, const QString& optionName)
{
    // A checked "text statistics" forces repetitions on and locks it; unchecking only unlocks it
    // and leaves its check as it was.
    if (optionName == QLatin1String("BoxAnalyzeTextStatistics.Checked")) {
        const bool statistics = isChecked(binder, "BoxAnalyzeTextStatistics");
        if (statistics)
            if (QAbstractButton* b = box(binder, "BoxAnalyzeSentencesRepetitions"))
                b->setChecked(true);  // its own reaction runs when this changes it
        setEnabled(binder, "BoxAnalyzeSentencesRepetitions", !statistics);
    } else if (optionName == QLatin1String("BoxAnalyzeSentencesRepetitions.Checked")) {
        setEnabled(binder, "BoxAnalyzeTextStatistics", isChecked(binder, "BoxAnalyzeSentencesRepetitions"));
    } else if (optionName == QLatin1String("BoxAutoAnalyzeFiles.Checked")) {
        // With automatic analysis off both boxes end up disabled; with it on, repetitions stays
        // locked while statistics is checked.
        const bool automatic = isChecked(binder, "BoxAutoAnalyzeFiles");
        setEnabled(binder, "BoxAnalyzeTextStatistics", automatic);
        setEnabled(binder, "BoxAnalyzeSentencesRepetitions",
                   automatic && !isChecked(binder, "BoxAnalyzeTextStatistics"));
    } else if (optionName == QLatin1String("BoxExcelIncludeCharts.Checked")) {
        applyExcelChartRule(binder.root());
    }
}

} // namespace tw::gui
