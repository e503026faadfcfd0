// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's commands: every menu item, button and key runs one of these actions,
// named, captioned and bound to its shortcut here.

#include <QHash>
#include <QString>

class QAction;
class QObject;

namespace tw::gui {

struct ActionDef {
    const char* name;      // object name, "AAddFile"
    const char* caption;   // "Add"
    const char* shortcut;  // QKeySequence text, or nullptr
    bool checkable;
};

// Every action of the main window, in no particular order.
const QVector<ActionDef>& actionTable();

// Creates every action of the table as a child of owner; found by name afterwards.
QHash<QString, QAction*> createActions(QObject* owner);

// The menu caption of an action: its caption with the accelerator letter marked.
QString menuCaption(const QString& actionName, const QString& caption);

} // namespace tw::gui
