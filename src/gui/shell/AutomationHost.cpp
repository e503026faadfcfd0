// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutomationHost.h"

#include "MainWindow.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace tw::gui {

AutomationHost::AutomationHost(TfrmMain* window) : QObject(window), m_window(window)
{
    m_shownTotals = window->session().Totals;
    connect(window->batch(), &BatchRunner::totalsChanged, this,
            [this](const tw::TotalsDisplay& totals) { m_shownTotals = totals; });
}

QObject* AutomationHost::optionControl(const QString& controlName) const
{
    return m_window->binder()->control(controlName);
}

tw::Options AutomationHost::optionsSnapshot() const
{
    return m_window->binder()->snapshot();
}

tw::TotalsDisplay AutomationHost::totals() const
{
    // The session is the worker's while a batch runs.
    return m_window->batch()->isRunning() ? m_shownTotals : m_window->session().Totals;
}

void AutomationHost::setAutomationBusy(bool busy)
{
    m_window->setEnabled(!busy);
}

void AutomationHost::minimizeToTray()
{
    m_window->hideToTray();
}

void AutomationHost::restoreFromTray()
{
    m_window->restoreFromTray();
    // A client's restore keeps the icon in the notification area.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_window->tray()->show();
}

void AutomationHost::quitWithoutClose()
{
    // exit(), not quit(): quit() would run the window's close handling.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace tw::gui
