// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineService.h"

#include "EngineAdaptor.h"
#include "EngineHost.h"
#include "PropertiesAdaptor.h"
#include "StartMode.h"
#include "settings/Logger.h"

#include <QDBusConnectionInterface>

using namespace Qt::StringLiterals;

namespace tw::automation {

// Both adaptors are handed the engine, and PropertiesAdaptor takes it as its QObject parent. That
// is how registerObject with ExportAdaptors in start() finds what to publish at kObjectPath, and
// why neither adaptor is kept as a member here.
EngineService::EngineService(EngineHost* host, bool automationStart, QObject* parent)
    : QObject(parent), m_host(host), m_automationStart(automationStart), m_engine(host)
{
    new EngineAdaptor(&m_engine);
    new PropertiesAdaptor(&m_engine);
    // Only unregistration is watched, since the one event clientGone reacts to is a client's
    // unique name disappearing when its connection closes.
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &EngineService::clientGone);
    connect(&m_engine, &Engine::clientCalled, this, &EngineService::clientCalled);
    // Both activity and idle re-evaluate the quit timer: a call in progress stops the countdown,
    // and the end of the call may start it again.
    connect(&m_engine, &Engine::activity, this, &EngineService::considerQuitting);
    connect(&m_engine, &Engine::idle, this, &EngineService::considerQuitting);

    // Single-shot, so quitNow runs at most once per countdown; considerQuitting restarts it, and
    // setQuitDelay replaces the 5000 ms default.
    m_quitTimer.setSingleShot(true);
    m_quitTimer.setInterval(5000);
    connect(&m_quitTimer, &QTimer::timeout, this, &EngineService::quitNow);
    // The connection is polled every second. After the first failure the check stops, so the
    // warning is logged once. Only an activation-started process then ends; a normal start keeps
    // its window.
    m_connectionCheck.setInterval(1000);
    connect(&m_connectionCheck, &QTimer::timeout, this, [this] {
        if (m_bus.isConnected())
            return;
        m_connectionCheck.stop();
        Logger::Warning(u"OLE: the session bus has gone"_s);
        if (m_automationStart)
            m_host->quitWithoutClose();
    });
}

EngineService::~EngineService()
{
    // stop() returns at once unless start() succeeded, so destroying a service that never started
    // touches no bus.
    stop();
}

bool EngineService::start(QString* error, const QDBusConnection& bus)
{
    // The connection is stored even when it fails, so lastError can explain the failure. error is
    // dereferenced on every failure path and must not be null.
    m_bus = bus;
    if (!m_bus.isConnected()) {
        *error = u"No D-Bus session bus: %1"_s.arg(m_bus.lastError().message());
        return false;
    }
    if (!m_bus.registerObject(kObjectPath, &m_engine, QDBusConnection::ExportAdaptors)) {
        *error = u"Cannot export %1: %2"_s.arg(kObjectPath, m_bus.lastError().message());
        return false;
    }
    // With QueueService a current owner puts this process in line instead of making the call fail,
    // so a valid reply does not mean the name is held now; ownsName() tells that.
    // DontAllowReplacement keeps a later instance from taking the name away.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(kBusName, QDBusConnectionInterface::QueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        // The export is undone so that a failed start leaves nothing registered.
        m_bus.unregisterObject(kObjectPath);
        *error = u"Cannot own %1: %2"_s.arg(kBusName, reply.error().message());
        return false;
    }
    m_watcher.setConnection(m_bus);
    m_started = true;
    m_connectionCheck.start();
    // Started for a client that has not called yet: it will, or the process ends.
    considerQuitting();
    return true;
}

void EngineService::stop()
{
    if (!m_started)
        return;
    // Cleared first, so a later stop (for instance from the destructor after an explicit stop)
    // returns early.
    m_started = false;
    m_quitTimer.stop();
    m_connectionCheck.stop();
    // When the connection is already lost, there is nothing to unregister from.
    if (m_bus.isConnected()) {
        m_bus.interface()->unregisterService(kBusName);
        m_bus.unregisterObject(kObjectPath);
    }
}

bool EngineService::ownsName() const
{
    // Compares the owner of the well-known name with this connection's own unique name; while
    // queued behind another instance they differ and this is false.
    return m_started && m_bus.isConnected() && m_bus.interface()->serviceOwner(kBusName).value() == m_bus.baseService();
}

void EngineService::clientCalled(const QString& uniqueName)
{
    // Empty names and clients already known are skipped, so each client is added to the set and
    // the watcher once.
    if (uniqueName.isEmpty() || m_clients.contains(uniqueName))
        return;
    m_clients.insert(uniqueName);
    m_watcher.addWatchedService(uniqueName);
    // It may have gone before the watch was in place.
    if (!m_bus.interface()->isServiceRegistered(uniqueName).value())
        clientGone(uniqueName);
}

void EngineService::clientGone(const QString& uniqueName)
{
    // The engine forgets the client before the set is checked, so its per-client state is dropped
    // even for a name not tracked here; the rest runs only for a tracked client.
    m_engine.forgetClient(uniqueName);
    if (!m_clients.remove(uniqueName))
        return;
    m_watcher.removeWatchedService(uniqueName);
    considerQuitting();
}

void EngineService::considerQuitting()
{
    // A normal start never ends on its own, and an unstarted service never arms the timer.
    if (!m_automationStart || !m_started)
        return;
    // Each call restarts the wait, so a client with one connection per call is served by one process.
    if (m_clients.isEmpty() && !m_engine.busy())
        m_quitTimer.start();
    else
        m_quitTimer.stop();
}

void EngineService::quitNow()
{
    // The conditions are checked again when the timer fires, rather than trusted from when it was
    // started.
    if (!m_clients.isEmpty() || m_engine.busy())
        return;
    m_host->quitWithoutClose();
}

} // namespace tw::automation
