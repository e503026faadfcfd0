// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the automation object sees it: its option controls through the binder,
// its totals, the tray, and an end without the close handling.

#include "EngineHost.h"

#include <QObject>

namespace tw::gui {

class TfrmMain;

class AutomationHost : public QObject, public tw::automation::EngineHost {
    Q_OBJECT
public:
    explicit AutomationHost(TfrmMain* window);

    QObject* optionControl(const QString& controlName) const override;
    tw::Options optionsSnapshot() const override;
    tw::TotalsDisplay totals() const override;
    void setAutomationBusy(bool busy) override;
    void minimizeToTray() override;
    void restoreFromTray() override;
    void quitWithoutClose() override;

private:
    TfrmMain* m_window;
    tw::TotalsDisplay m_shownTotals;  // what the panel shows while a batch runs on the worker
};

} // namespace tw::gui
