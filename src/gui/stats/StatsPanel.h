// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PanelStats: the totals of the checked rows (read-only edits showing "N/A" without a value),
// the "Report" group with rate, currency, tax, discount and the total amount, and the "Count"
// button shown while files are added without analysis, and the "Export stats" button.

#include <QFrame>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace tw {
struct TotalsDisplay;
}

namespace tw::gui {

class StatsPanel : public QFrame {
    Q_OBJECT
public:
    // pricingFields: the option fields of the "Report" group (rate, currency, tax, discount).
    StatsPanel(QWidget* pricingFields, QWidget* parent);

    void showTotals(const tw::TotalsDisplay& totals);
    // The texts the panel shows now, field by field.
    tw::TotalsDisplay shownTotals() const;
    QLineEdit* edit(const char* objectName) const;
    QPushButton* countButton() const { return m_count; }
    // BtnExportStats; its menu is the statistics export's.
    QPushButton* exportButton() const { return m_export; }

private:
    QLineEdit* addRow(QGridLayout* grid, int row, const QString& caption, const char* objectName);

    QPushButton* m_count;
    QPushButton* m_export;
};

} // namespace tw::gui
