// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PanelLower: the settings pages at the bottom of the main window. Its height is a stored
// option (PanelLower.Height), kept as the panel's fixed height so the layout honours it.

#include <QWidget>

namespace tw::gui {

class LowerPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Height READ panelHeight WRITE setPanelHeight)
public:
    explicit LowerPanel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PanelLower")); }

    int panelHeight() const { return maximumHeight() < QWIDGETSIZE_MAX ? maximumHeight() : height(); }
    void setPanelHeight(int h) { setFixedHeight(qMax(h, 0)); }
};

} // namespace tw::gui
