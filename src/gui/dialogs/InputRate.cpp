// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputRate.h"

#include "options/OptionWidgets.h"
#include "shell/DialogHooks.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::gui {

TfrmInputRate::TfrmInputRate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmInputRate"));
    setWindowTitle(QStringLiteral("Enter new rate"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    m_edit = new NumberEdit(0, 1e9, 4, 2, this);
    m_edit->setObjectName(QStringLiteral("EditNewRate"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMinimumWidth(160);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

double TfrmInputRate::rate() const { return m_edit->value(); }

void TfrmInputRate::setRate(double rate) { m_edit->setValue(rate); }

bool TfrmInputRate::ask(double* rate)
{
    // The caller's value is both the start value shown and, on Cancel or Escape, the value left
    // unchanged in *rate.
    setRate(*rate);
    // Centred over the top-level window that holds the parent, and only when there is a parent;
    // adjustSize runs first so that rect() already has its final size.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        adjustSize();
        move(owner->geometry().center() - rect().center());
    }
    if (execDialog(this) != QDialog::Accepted)
        return false;
    m_edit->interpretText();  // a value typed but not yet taken counts
    *rate = m_edit->value();
    return true;
}

void TfrmInputRate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With focus and the whole text selected, typing replaces the shown rate at once instead of
    // adding to it.
    m_edit->setFocus();
    m_edit->selectAll();
}

} // namespace tw::gui
