// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds every option of the registry to the object of its control name anywhere under a root
// widget (a widget or a QAction), reads them into an Options snapshot when work starts, sets
// them from Options, and runs the coupling reactions between option controls whenever a state
// changes, whether by a click or by code.
//
// The option's suffix says which property of the control holds the value:
//   Checked   -> "checked"      (check boxes, radio buttons, checkable actions)
//   Text      -> "text", or "plainText" for multi-line edits
//   Value     -> "value"        (number edits)
//   ItemIndex -> "currentIndex" (combo boxes) or "itemIndex" (radio groups)
//   Tag       -> the dynamic property "Tag" (an int; missing reads as 0)
//   Height    -> height()
//   Visible   -> !isHidden() (the control's own visibility, not its parents')
// A control that declares a property of the suffix's exact name ("Height", "Visible", ...)
// is read and written through that property instead, so a frame can give a layout-managed
// panel its own meaning of "Height".
//
// Reactions that need more than option controls are left to the owner of the other state:
// ACountStatistics' visibility (automatic analysis off and rows in the list) and clearing the
// frequency statistics when BoxCaseSensitiveStats changes follow optionChanged().

#include "settings/Options.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tw::gui {

class OptionBinder : public QObject {
    Q_OBJECT
public:
    explicit OptionBinder(QWidget* root, QObject* parent = nullptr);

    // The core's Options, read from the controls at this moment.
    tw::Options snapshot() const;
    // Sets every control from options in the settings order; coupling reactions run.
    void apply(const tw::Options& options);
    // The object bound to a control name ("EditRate"), or nullptr.
    QObject* control(const QString& controlName) const;
    QWidget* root() const { return m_root; }

    // Reads and writes one option by its full name ("EditRate.Value").
    QVariant value(const QString& optionName) const;
    bool setValue(const QString& optionName, const QVariant& value);

    // Options of the registry that have no control under root (empty when all are bound).
    QStringList unboundOptions() const;

    // Binds again after controls were added under root (the frame builds in steps).
    void rebind();

signals:
    // An option control's value changed (by a click or by code): totals and preview follow.
    void optionChanged(const QString& optionName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void controlChanged();

private:
    void bindOne(const QString& optionName, QObject* object);
    void changed(QObject* control, const QString& optionName);

    QWidget* m_root;
    QHash<QString, QPointer<QObject>> m_controls;  // by control name
    QHash<QObject*, QStringList> m_optionsOf;      // options of one control (PageControl has two)
    QHash<QString, QVariant> m_last;               // last seen values of event-driven options
};

} // namespace tw::gui
