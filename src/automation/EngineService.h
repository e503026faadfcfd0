// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serves the Engine on the session bus (never on the system bus or a network) and, for a
// process started by activation, ends it when the last client has gone and no call came for a
// while: a client that opens one connection per call still finds the same process.

#include "Engine.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace tw::automation {

class EngineHost;

class EngineService : public QObject {
    Q_OBJECT
public:
    EngineService(EngineHost* host, bool automationStart, QObject* parent = nullptr);
    ~EngineService() override;

    // Exports /Engine and asks for the name Tallywise.Engine (queued behind another instance
    // that has it). False and why when the bus cannot be used; the program then runs without
    // serving automation.
    bool start(QString* error, const QDBusConnection& bus = QDBusConnection::sessionBus());
    void stop();

    Engine* engine() { return &m_engine; }
    // Whether this process owns the bus name now.
    bool ownsName() const;
    // How long an activation-started process waits after its last client before it ends.
    void setQuitDelay(int ms) { m_quitTimer.setInterval(ms); }
    int clientCount() const { return int(m_clients.size()); }

private:
    void clientCalled(const QString& uniqueName);
    void clientGone(const QString& uniqueName);
    void considerQuitting();
    void quitNow();

    EngineHost* m_host;
    bool m_automationStart;
    Engine m_engine;
    QDBusConnection m_bus{QString()};
    QDBusServiceWatcher m_watcher;
    QSet<QString> m_clients;
    QTimer m_quitTimer;
    QTimer m_connectionCheck;  // the bus itself may go away (its session ended)
    bool m_started = false;
};

} // namespace tw::automation
