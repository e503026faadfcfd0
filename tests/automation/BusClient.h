// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A client of the engine on a connection of its own, so that its calls go through the bus
// daemon like any other program's. Calls are asynchronous and waited for with the event loop
// running, because the engine may live in the same process.

#include "StartMode.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTest>

class BusClient {
public:
    explicit BusClient(const QString& name, const QString& destination = tw::automation::kBusName)
        : m_name(name), m_destination(destination),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {
    }
    ~BusClient() { disconnect(); }
    void disconnect()
    {
        if (m_name.isEmpty())
            return;
        m_bus = QDBusConnection(QStringLiteral("none"));  // the last reference, or it stays open
        QDBusConnection::disconnectFromBus(m_name);
        m_name.clear();
    }

    QDBusConnection& bus() { return m_bus; }

    QDBusPendingCall start(const QString& method, const QVariantList& arguments = {},
                           const QString& interface = tw::automation::kInterfaceName)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(m_destination, tw::automation::kObjectPath, interface, method);
        m.setArguments(arguments);
        return m_bus.asyncCall(m, 60000);
    }
    static bool finish(QDBusPendingCall& call, int ms = 60000)
    {
        const QDeadlineTimer deadline(ms);
        while (!call.isFinished() && !deadline.hasExpired())
            QTest::qWait(2);
        return call.isFinished();
    }
    QDBusMessage call(const QString& method, const QVariantList& arguments = {},
                      const QString& interface = tw::automation::kInterfaceName)
    {
        QDBusPendingCall c = start(method, arguments, interface);
        finish(c);
        return c.reply();
    }
    QString text(const QString& method, int id)
    {
        const QDBusMessage r = call(method, {id});
        return r.type() == QDBusMessage::ReplyMessage ? r.arguments().value(0).toString() : QStringLiteral("<error>");
    }
    QVariant get(const QString& property)
    {
        const QDBusMessage r = call(QStringLiteral("Get"), {tw::automation::kInterfaceName, property}, kProperties);
        return r.arguments().value(0).value<QDBusVariant>().variant();
    }
    QDBusMessage set(const QString& property, const QVariant& value)
    {
        return call(QStringLiteral("Set"), {tw::automation::kInterfaceName, property, QVariant::fromValue(QDBusVariant(value))},
                    kProperties);
    }

    static inline const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

private:
    QString m_name;
    QString m_destination;
    QDBusConnection m_bus;
};
