// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TfrmNewReportTemplate, "New report template": a report template made by ticking the columns
// of its table and their totals instead of writing HTML. The column and totals boxes and the
// dialog's position are kept in the settings (section frmNewReportTemplate); the titles are not.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace tw::gui {

class TfrmNewReportTemplate : public QDialog {
    Q_OBJECT
public:
    // created: after a save (or a failed one), with the template's name, while the dialog is
    // still open; the main window reloads its list and selects the new template.
    explicit TfrmNewReportTemplate(QWidget* parent, std::function<void(const QString& name)> created);

    // What showing the dialog does: default titles, "New template" selected in the name field.
    void FormShow();
    // Builds and saves the template (the "Create" button).
    void BtnCreateClick();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        QCheckBox* column = nullptr;
        QLineEdit* title = nullptr;
        QCheckBox* totals = nullptr;  // null for the columns without a totals box
    };
    QVector<Row> m_rows;
    QLineEdit* m_name = nullptr;
    std::function<void(const QString&)> m_created;
};

} // namespace tw::gui
