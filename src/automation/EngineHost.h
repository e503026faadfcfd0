// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the automation object needs of the main window. The object keeps no options of its own:
// it reads and clicks the window's option controls, reads the window's totals and asks the
// window to hide, show or end.

#include "settings/Options.h"
#include "workflow/Totals.h"

#include <QString>

class QObject;

namespace tw::automation {

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // The option control of that name ("BoxCountHanAsWords", "RadioXMLNodes"): a check box,
    // radio button or checkable action with a "checked" property; nullptr when there is none.
    virtual QObject* optionControl(const QString& controlName) const = 0;
    // The options as the controls hold them now; an analysis runs with this snapshot.
    virtual tw::Options optionsSnapshot() const = 0;
    // The totals of the checked rows of the file list, as the statistics panel shows them.
    virtual tw::TotalsDisplay totals() const = 0;
    // true while a file is analysed for a client: the window takes no commands.
    virtual void setAutomationBusy(bool busy) = 0;
    virtual void minimizeToTray() = 0;
    // Shows the window, keeps the tray icon and cancels a balloon hint.
    virtual void restoreFromTray() = 0;
    // Ends the event loop without the window's close handling (nothing saved, nothing cleaned).
    virtual void quitWithoutClose() = 0;
};

} // namespace tw::automation
