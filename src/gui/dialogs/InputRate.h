// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Enter new rate": the rate of the selected rows ("Change rate").

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;

namespace tw::gui {

class TfrmInputRate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputRate(QWidget* parent = nullptr);

    // Shows the dialog (through the dialog hooks) with rate in its edit, centred on the parent
    // window. True with "OK", and *rate holds the new value; Cancel and Escape change nothing.
    bool ask(double* rate);

    double rate() const;
    void setRate(double rate);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDoubleSpinBox* m_edit;
};

} // namespace tw::gui
