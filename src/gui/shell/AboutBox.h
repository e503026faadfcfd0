// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TfrmAbout: the program's name and version, the maker's line and the web and support links.

#include <QDialog>

class QLabel;

namespace tw::gui {

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QString versionText() const;  // "Tallywise 0.1."
    QString buildText() const;    // the fourth number

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_version;
    QLabel* m_build;
    QLabel* m_maker;
};

} // namespace tw::gui
