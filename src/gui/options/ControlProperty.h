// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the value of a control by the suffix of a stored name ("Checked", "Text",
// "Value", "ItemIndex", "Tag", "Height", "Visible"), for the binder and the window settings alike.

#include <QString>
#include <QVariant>

class QObject;

namespace tw::gui {

QVariant readControl(const QObject* control, const QString& suffix);
void writeControl(QObject* control, const QString& suffix, const QVariant& value);

} // namespace tw::gui
