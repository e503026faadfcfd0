// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportSettingsPage.h"

#include "NewReportTemplate.h"
#include "TagHelp.h"
#include "clipboard/Desktop.h"
#include "dialogs/ErrorDialog.h"
#include "options/OptionPages.h"
#include "reports/TemplateFiles.h"
#include "settings/Paths.h"
#include "shell/DialogHooks.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw::gui {

// The hook runs before the list opens, so the items read from the folder are the ones the popup
// shows. Without a hook, the list opens as it is.
void TemplateComboBox::showPopup()
{
    if (aboutToDropDown)
        aboutToDropDown();
    QComboBox::showPopup();
}

namespace {

// setDefaultAction makes the button follow the action's enabled state and trigger it, but it also
// takes over the action's text. The caption is therefore set again after each change, and the
// connection ends when the button is destroyed.
QToolButton* actionButton(QWidget* parent, const char* name, QAction* action, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(caption);
    // The action's caption may change; the button keeps its own.
    QObject::connect(action, &QAction::changed, b, [b, caption] { b->setText(caption); });
    return b;
}

// This button has no action; the caller connects its clicks.
QToolButton* plainButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

} // namespace

ReportSettingsPage::ReportSettingsPage(QWidget* parent, std::function<QAction*(const char*)> action)
    : QWidget(parent), m_action(std::move(action))
{
    setObjectName(QStringLiteral("TabReport"));
    // The templates folder is created before the list reads from it.
    Paths::ensureFolder(Paths::templatesFolder());
    auto* row = new QHBoxLayout(this);

    // Rating, sizes and the invoice template, with the invoice field's buttons beside it.
    QWidget* fields = createReportSettingsFields(this);
    // The field is looked up by object name and may be null. Every later use checks for that.
    m_invoiceFile = fields->findChild<QLineEdit*>(QStringLiteral("EditInvoiceFile"));
    auto* invoiceButtons = new QWidget(fields);
    auto* ib = new QHBoxLayout(invoiceButtons);
    ib->setContentsMargins(0, 0, 0, 0);
    ib->setSpacing(2);
    QToolButton* browse = plainButton(invoiceButtons, "BtnReportBrowse", QStringLiteral("..."),
                                      QStringLiteral("Select form file"));
    ib->addWidget(browse);
    ib->addWidget(actionButton(invoiceButtons, "BtnEditReportFile", m_action("AEditReportFileBtn"), QStringLiteral("Edit")));
    QToolButton* invoiceTags = plainButton(invoiceButtons, "BtnShowInvoiceTags", QStringLiteral("?"),
                                           QStringLiteral("Invoice template tags"));
    ib->addWidget(invoiceTags);
    // The buttons go into row 3, column 3, only when the fields use a grid layout. Otherwise they
    // stay an unplaced child of the fields.
    if (auto* grid = qobject_cast<QGridLayout*>(fields->layout()))
        grid->addWidget(invoiceButtons, 3, 3, Qt::AlignLeft);
    // With stretch 3 here against 2 for the template group, the fields receive three fifths of any
    // extra width.
    row->addWidget(fields, 3);

    // The template list and its commands.
    auto* group = new QGroupBox(QStringLiteral("Report template"), this);
    group->setObjectName(QStringLiteral("GroupReportTemplate"));
    auto* g = new QVBoxLayout(group);
    auto* listRow = new QHBoxLayout;
    m_combo = new TemplateComboBox(group);
    m_combo->setObjectName(QStringLiteral("ComboTemplateFiles"));
    m_combo->setMinimumWidth(200);
    // Index 0 is always the default entry, which is why every check uses currentIndex() <= 0 for
    // "no template file" (an empty list gives -1).
    m_combo->addItem(kDefaultTemplateEntry);
    m_combo->aboutToDropDown = [this] { ComboTemplateFilesDropDown(); };
    listRow->addWidget(m_combo, 1);
    QToolButton* templateTags = plainButton(group, "BtnShowTemplateTags", QStringLiteral("?"),
                                            QStringLiteral("Report template tags"));
    listRow->addWidget(templateTags);
    g->addLayout(listRow);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(3);
    buttons->addWidget(actionButton(group, "BtnTemplateCreate", m_action("ATemplatesNew"), QStringLiteral("Create")), 0, 0);
    buttons->addWidget(actionButton(group, "BtnTemplatesRename", m_action("ATemplatesRename"), QStringLiteral("Rename")), 0, 1);
    buttons->addWidget(actionButton(group, "BtnTemplateDelete", m_action("ATemplatesDelete"), QStringLiteral("Delete")), 0, 2);
    buttons->addWidget(actionButton(group, "BtnTemplatesEdit", m_action("ATemplatesEdit"), QStringLiteral("Edit")), 1, 0);
    buttons->addWidget(actionButton(group, "BtnTemplatesPreview", m_action("ATemplatesPreview"), QStringLiteral("Preview")), 1, 1);
    // Every button in the group widens with it, including the tag help button, which the next line
    // fixes back to its own size.
    for (QToolButton* b : group->findChildren<QToolButton*>())
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    templateTags->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    g->addLayout(buttons);
    g->addStretch(1);
    row->addWidget(group, 2, Qt::AlignTop);

    // Rename, delete and edit start disabled because the default entry is selected.
    // updateTemplateCommands keeps them in step from then on.
    for (const char* name : {"ATemplatesRename", "ATemplatesDelete", "ATemplatesEdit"})
        m_action(name)->setEnabled(false);
    // clear() and addItems() also emit currentIndexChanged. m_selecting keeps those refills from
    // loading a template.
    connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_selecting)
            ComboTemplateFilesChange();
    });
    connect(m_action("ATemplatesNew"), &QAction::triggered, this, &ReportSettingsPage::ATemplatesNewExecute);
    connect(m_action("ATemplatesRename"), &QAction::triggered, this, &ReportSettingsPage::ATemplatesRenameExecute);
    connect(m_action("ATemplatesDelete"), &QAction::triggered, this, &ReportSettingsPage::ATemplatesDeleteExecute);
    connect(m_action("ATemplatesEdit"), &QAction::triggered, this, &ReportSettingsPage::ATemplatesEditExecute);
    connect(m_action("AEditReportFileBtn"), &QAction::triggered, this, &ReportSettingsPage::AEditReportFileBtnExecute);
    connect(browse, &QToolButton::clicked, this, &ReportSettingsPage::BtnReportBrowseClick);
    connect(templateTags, &QToolButton::clicked, this, [this] { showTagHelp(false); });
    connect(invoiceTags, &QToolButton::clicked, this, [this] { showTagHelp(true); });
    if (m_invoiceFile) {
        connect(m_invoiceFile, &QLineEdit::textChanged, this, &ReportSettingsPage::EditInvoiceFileChange);
        // The filter turns a double click in the field into the browse dialog.
        m_invoiceFile->installEventFilter(this);
    }
    // This sets the edit button's first state from the field's initial text.
    EditInvoiceFileChange();
}

QString ReportSettingsPage::templateFile() const
{
    const int i = m_combo->currentIndex();
    // An entry such as Sales.htm becomes that name inside the templates folder; the default entry
    // and an empty list give an empty string.
    return i <= 0 ? QString() : QDir(Paths::templatesFolder()).filePath(m_combo->currentText());
}

void ReportSettingsPage::ComboTemplateFilesDropDown(const QString& newTemplateName)
{
    // The previous text is read before clear() so that EntryToReselect can select it again.
    const QString previous = m_combo->currentText();
    const QStringList entries = LoadTemplateFiles(Paths::templatesFolder());
    m_selecting = true;
    m_combo->clear();
    m_combo->addItems(entries);
    m_combo->setCurrentIndex(EntryToReselect(entries, previous, newTemplateName));
    m_selecting = false;
    // Only the commands follow the new selection here; m_templateText keeps whatever was loaded
    // last.
    updateTemplateCommands();
}

void ReportSettingsPage::ComboTemplateFilesChange()
{
    updateTemplateCommands();
    // An unreadable file leaves the text empty: reports then use the built-in default.
    LoadTemplateText(Paths::templatesFolder(), m_combo->currentIndex() <= 0 ? QString() : m_combo->currentText(),
                     m_templateText);
}

void ReportSettingsPage::TabReportShow()
{
    updateTemplateCommands();
    EditInvoiceFileChange();
}

void ReportSettingsPage::updateTemplateCommands()
{
    const bool file = m_combo->currentIndex() > 0;
    for (const char* name : {"ATemplatesDelete", "ATemplatesRename", "ATemplatesEdit"})
        m_action(name)->setEnabled(file);
}

void ReportSettingsPage::ATemplatesNewExecute()
{
    // The dialog is created once and reused. Its callback selects the new template by name and
    // then loads it.
    if (!m_newTemplate)
        m_newTemplate = new TfrmNewReportTemplate(window(), [this](const QString& name) {
            ComboTemplateFilesDropDown(name);
            ComboTemplateFilesChange();
        });
    m_newTemplate->FormShow();
    execDialog(m_newTemplate);
}

void ReportSettingsPage::ATemplatesRenameExecute()
{
    const QString entry = m_combo->currentText();
    if (m_combo->currentIndex() <= 0)
        return;
    QInputDialog input(window());
    input.setObjectName(QStringLiteral("InputQuery"));
    input.setWindowTitle(QStringLiteral("Tallywise"));
    input.setLabelText(RenamePrompt(entry));
    // The input starts with the entry's base name.
    input.setTextValue(TemplateBaseName(entry));
    if (execDialog(&input) != QDialog::Accepted)
        return;
    QString newEntry, error;
    const RenameOutcome outcome = RenameTemplate(Paths::templatesFolder(), entry, input.textValue(), &newEntry, &error);
    // An Unchanged outcome leaves the list and the selection as they were.
    if (outcome == RenameOutcome::Unchanged)
        return;
    if (outcome == RenameOutcome::Failed) {
        showError(kFailedToRenameFile, error);
        return;
    }
    // The renamed file stays selected, wherever the sorted list puts it.
    ComboTemplateFilesDropDown();
    m_selecting = true;
    m_combo->setCurrentIndex(qMax(0, FindTemplateEntry(LoadTemplateFiles(Paths::templatesFolder()), newEntry)));
    m_selecting = false;
    updateTemplateCommands();
}

void ReportSettingsPage::ATemplatesDeleteExecute()
{
    if (m_combo->currentIndex() <= 0)
        return;
    if (!AppQuestion(QStringLiteral("Delete template?")))
        return;
    // To the desktop's trash, where a template deleted by mistake can be found again.
    DeleteTemplate(Paths::templatesFolder(), m_combo->currentText(), true);
    ComboTemplateFilesDropDown();
}

void ReportSettingsPage::ATemplatesEditExecute()
{
    // The default entry has no file, so there is nothing to edit.
    const QString file = templateFile();
    if (!file.isEmpty())
        editInDesktop(file);
}

QString ReportSettingsPage::invoiceFilePath() const
{
    // A missing field counts as empty.
    const QString text = m_invoiceFile ? m_invoiceFile->text() : QString();
    if (text.isEmpty())
        return QString();
    // A relative path such as forms/inv.dotx is taken relative to the program folder.
    return QDir::isRelativePath(text) ? QDir(Paths::programFolder()).absoluteFilePath(text) : text;
}

void ReportSettingsPage::EditInvoiceFileChange()
{
    const QString file = invoiceFilePath();
    // The command is enabled only when the path names an existing regular file; a folder or a
    // missing file disables it.
    m_action("AEditReportFileBtn")->setEnabled(!file.isEmpty() && QFileInfo(file).isFile());
}

void ReportSettingsPage::BtnReportBrowseClick()
{
    const QString current = invoiceFilePath();
    // The dialog opens at the current invoice file, or at the program folder when the field is
    // empty.
    const QString start = current.isEmpty() ? Paths::programFolder() : current;
    const QString chosen = openFileName(window(), QStringLiteral("Select form file"), start,
                                        QStringLiteral("Word documents and templates (*.dotx *.dot *.docx *.doc *.dotm *.docm);;"
                                                       "All files (*)"));
    // A cancelled dialog returns an empty name and leaves the field alone. Setting the text emits
    // textChanged, which updates the edit command.
    if (!chosen.isEmpty() && m_invoiceFile)
        m_invoiceFile->setText(chosen);
}

void ReportSettingsPage::AEditReportFileBtnExecute()
{
    const QString file = invoiceFilePath();
    if (!file.isEmpty())
        openInDesktop(file);
}

void ReportSettingsPage::showTagHelp(bool invoice)
{
    // The tag help window is created once and reused for both kinds.
    if (!m_tags)
        m_tags = new TfrmTags(window());
    m_tags->ShowTagHelp(invoice ? TagHelpKind::Invoice : TagHelpKind::Template);
}

bool ReportSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_invoiceFile && event->type() == QEvent::MouseButtonDblClick) {
        BtnReportBrowseClick();
        // Returning true consumes the double click, so the line edit does not also act on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw::gui
