// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertiesAdaptor.h"

#include "Engine.h"

namespace tw::automation {

// The engine is the adaptor's parent, so the adaptor is exported along with the engine and deleted
// with it.
PropertiesAdaptor::PropertiesAdaptor(Engine* engine) : QDBusAbstractAdaptor(engine), m_engine(engine) { }

QDBusVariant PropertiesAdaptor::Get(const QString& interface_name, const QString& property_name)
{
    return m_engine->dbusGet(interface_name, property_name);
}

QVariantMap PropertiesAdaptor::GetAll(const QString& interface_name)
{
    return m_engine->dbusGetAll(interface_name);
}

// The QDBusVariant is unwrapped so the engine receives the plain value; interface and property
// names are passed on as given, for the engine to accept or refuse.
void PropertiesAdaptor::Set(const QString& interface_name, const QString& property_name, const QDBusVariant& value)
{
    m_engine->dbusSet(interface_name, property_name, value.variant());
}

} // namespace tw::automation
