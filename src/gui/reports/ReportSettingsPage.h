// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Report" settings page (TabReport): the template list ComboTemplateFiles with its
// commands (create, rename, delete, edit, preview, tag help), the rating and size fields, and
// the invoice template field with its browse, edit and tag help buttons. The page keeps the
// text of the selected template (HTMLReport), which the report is filled from.

#include <QComboBox>
#include <QWidget>
#include <functional>

class QAction;
class QLineEdit;

namespace tw::gui {

class TfrmNewReportTemplate;
class TfrmTags;

// The drop-down list of templates; opening it reads the folder again first.
class TemplateComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> aboutToDropDown;
    void showPopup() override;
};

class ReportSettingsPage : public QWidget {
    Q_OBJECT
public:
    // action: the main window's actions by name.
    ReportSettingsPage(QWidget* parent, std::function<QAction*(const char* name)> action);

    // HTMLReport: the selected template's text; empty when it could not be read (reports then
    // use the built-in default).
    const QString& templateText() const { return m_templateText; }
    // The selected template's file; empty for "<Default template>".
    QString templateFile() const;
    TemplateComboBox* templateList() const { return m_combo; }
    TfrmNewReportTemplate* newTemplateDialog() const { return m_newTemplate; }
    TfrmTags* tagHelp() const { return m_tags; }

    // ComboTemplateFilesDropDown: the folder read again; the entry named like newTemplateName
    // + ".htm" selected (while the builder is open), else the one selected before, else
    // "<Default template>". The template is not loaded.
    void ComboTemplateFilesDropDown(const QString& newTemplateName = QString());
    // ComboTemplateFilesChange: the commands follow the selection and the template is loaded.
    void ComboTemplateFilesChange();
    // TabReportShow.
    void TabReportShow();

    void ATemplatesNewExecute();
    void ATemplatesRenameExecute();
    void ATemplatesDeleteExecute();
    void ATemplatesEditExecute();
    void BtnReportBrowseClick();
    void AEditReportFileBtnExecute();
    void EditInvoiceFileChange();
    void showTagHelp(bool invoice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTemplateCommands();
    QString invoiceFilePath() const;

    std::function<QAction*(const char*)> m_action;
    TemplateComboBox* m_combo = nullptr;
    QLineEdit* m_invoiceFile = nullptr;
    QString m_templateText;
    bool m_selecting = false;
    TfrmNewReportTemplate* m_newTemplate = nullptr;
    TfrmTags* m_tags = nullptr;
};

} // namespace tw::gui
