// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceMarker.h"

#include "DialogHooks.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace tw::gui {

InstanceMarker::InstanceMarker(const QString& name)
{
    // Abstract sockets are shared by all users of the machine: the user's id keeps each
    // user's marker apart.
    m_socketName = QStringLiteral("%1.%2").arg(name).arg(uint(getuid()));
}

InstanceMarker::~InstanceMarker()
{
    delete m_server;
}

bool InstanceMarker::heldElsewhere() const
{
    if (m_server)
        return false;
    QLocalSocket probe;
    probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    probe.connectToServer(m_socketName);
    const bool connected = probe.waitForConnected(500);
    probe.abort();
    return connected;
}

bool InstanceMarker::hold()
{
    if (m_server)
        return true;
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server->listen(m_socketName)) {
        delete server;
        return false;
    }
    // Callers that probe for the marker are let go at once.
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* s = server->nextPendingConnection()) {
            s->disconnectFromServer();
            s->deleteLater();
        }
    });
    m_server = server;
    return true;
}

bool applyInstanceRule(InstanceMarker& marker, bool startedByAutomation)
{
    if (!marker.heldElsewhere()) {
        marker.hold();
        return true;
    }
    return startedByAutomation || AppQuestion(QStringLiteral("Create new instance of Tallywise?"));
}

} // namespace tw::gui
