// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewReportTemplate.h"

#include "batch/Host.h"
#include "dialogs/ErrorDialog.h"
#include "reports/TemplateBuilder.h"
#include "settings/Paths.h"
#include "settings/WindowSettings.h"
#include "shell/DialogHooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tw::gui {

namespace {

// The builder's questions and errors as the dialog shows them.
class BuilderHost : public tw::IHost {
public:
    bool AskYesNo(const QString& question) override
    {
        // Ok answers yes. Cancel is the default button, so Enter answers no.
        return AppMessageBox(question, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Cancel)
            == QMessageBox::Ok;
    }
    void ReportError(const QString& pendingText, const QString& details) override
    {
        // The text appears twice: first in a plain message box, then in the error dialog with the
        // details.
        AppMessageBox(pendingText, QMessageBox::Critical);
        showError(pendingText, details);
    }
};

QString boxCaption(const QString& title)
{
    QString caption = title;
    // A single & in a check box caption would mark a shortcut, so doubling it shows the character
    // itself. For example, "A & B" becomes "A && B".
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TfrmNewReportTemplate::TfrmNewReportTemplate(QWidget* parent, std::function<void(const QString&)> created)
    : QDialog(parent), m_created(std::move(created))
{
    setObjectName(QStringLiteral("TfrmNewReportTemplate"));
    setWindowTitle(QStringLiteral("New report template"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* nameLabel = new QLabel(QStringLiteral("New templates's Name"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditTemplateName"));
    nameLabel->setBuddy(m_name);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    // One row of widgets for each template column, in TemplateColumns order. FormShow and
    // BtnCreateClick rely on row i matching column i.
    const QVector<TemplateColumn>& columns = TemplateColumns();
    int r = 0;
    for (const TemplateColumn& c : columns) {
        Row row;
        row.column = new QCheckBox(boxCaption(c.title), this);
        row.column->setObjectName(QStringLiteral("Box") + c.id);
        // These are the initial states; the restore at the end may replace them with kept ones.
        row.column->setChecked(c.initiallyOn);
        row.title = new QLineEdit(c.title, this);
        row.title->setObjectName(QStringLiteral("Edit") + c.id);
        grid->addWidget(row.column, r, 0);
        grid->addWidget(row.title, r, 1);
        if (c.hasTotals()) {
            row.totals = new QCheckBox(QStringLiteral("Totals"), this);
            row.totals->setObjectName(QStringLiteral("BoxTotals") + c.id);
            row.totals->setChecked(c.initiallyOn);
            grid->addWidget(row.totals, r, 2);
            // A click on the column box carries its new state to the totals box.
            QCheckBox* totals = row.totals;
            // Only user clicks on the column box drive the totals box. Unticking a column unticks
            // its totals, and the totals box can still be changed on its own afterwards.
            connect(row.column, &QCheckBox::clicked, totals, &QCheckBox::setChecked);
        }
        m_rows.push_back(row);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* create = new QPushButton(QStringLiteral("Create"), this);
    create->setObjectName(QStringLiteral("BtnCreate"));
    create->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(create, &QPushButton::clicked, this, &TfrmNewReportTemplate::BtnCreateClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // At least 382x611, larger if the contents need it, and then frozen.
    resize(QSize(382, 611).expandedTo(sizeHint()));
    setFixedSize(size());
    // Centred on the parent's screen first. The restore below may then move the dialog to its kept
    // position.
    if (QScreen* screen = parent ? parent->screen() : nullptr)
        move(screen->availableGeometry().center() - rect().center());
    // FormCreate: the kept box states and position.
    newReportTemplateStorage().restore(this);
}

void TfrmNewReportTemplate::FormShow()
{
    // Reset so that a dialog closed without Create reads as rejected.
    setResult(QDialog::Rejected);
    const QVector<TemplateColumn>& columns = TemplateColumns();
    // The titles are put back on every showing, while the box states are kept.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].title->setText(columns.at(i).title);
    m_name->setText(kNewTemplateName);
    m_name->setFocus();
    m_name->selectAll();
}

void TfrmNewReportTemplate::BtnCreateClick()
{
    QVector<TemplateColumnChoice> choices;
    for (const Row& row : std::as_const(m_rows))
        choices.push_back({row.column->isChecked(), row.totals && row.totals->isChecked(), row.title->text()});
    const QString name = m_name->text();
    BuilderHost host;
    // The builder asks its questions and reports its errors through BuilderHost's message boxes.
    const SaveTemplateOutcome outcome =
        SaveReportTemplate(Paths::templatesFolder(), name, BuildReportTemplateText(choices), &host);
    if (outcome == SaveTemplateOutcome::Cancelled)
        return;  // the dialog stays open for another name
    // Every outcome but Cancelled reaches the callback, and the callback runs before the dialog
    // closes.
    if (m_created)
        m_created(name);
    accept();
}

void TfrmNewReportTemplate::done(int result)
{
    // FormClose: the box states and position are kept.
    newReportTemplateStorage().save(this);
    // Accept, reject and Escape all end here, so the states are saved whichever way the dialog
    // closes.
    QDialog::done(result);
}

void TfrmNewReportTemplate::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects the dialog directly.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tw::gui
