// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reactions between option controls: a change of one box enables, disables or sets others.

#include <QString>

class QWidget;

namespace tw::gui {

class OptionBinder;

// Runs the reaction of optionName's control (called by the binder after each change).
void runOptionCouplings(const OptionBinder& binder, const QString& optionName);

// "Chart titles" and "Axis titles" follow "Charts" (also run when the Excel page is shown).
void applyExcelChartRule(const QWidget* root);

} // namespace tw::gui
