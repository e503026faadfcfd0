// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// org.freedesktop.DBus.Properties of /Engine, answered by the Engine itself rather than by
// QtDBus, so that property reads and writes know their caller like the methods do: they are
// checked for the user, keep an activation-started process for their client, and wait their
// turn behind a running analysis.

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QVariantMap>

namespace tw::automation {

class Engine;

class PropertiesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // Described once, by QtDBus's standard description of the interface.
    Q_CLASSINFO("D-Bus Introspection", " ")

public:
    explicit PropertiesAdaptor(Engine* engine);

public slots:
    QDBusVariant Get(const QString& interface_name, const QString& property_name);
    QVariantMap GetAll(const QString& interface_name);
    void Set(const QString& interface_name, const QString& property_name, const QDBusVariant& value);

private:
    Engine* m_engine;
};

} // namespace tw::automation
