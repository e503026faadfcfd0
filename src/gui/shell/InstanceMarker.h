// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marker of a running instance, named "Tallywise": a local socket in the abstract
// namespace, per user, which exists exactly as long as the process that holds it.

#include <QString>

class QLocalServer;

namespace tw::gui {

class InstanceMarker {
public:
    explicit InstanceMarker(const QString& name = QStringLiteral("Tallywise"));
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // Whether another process holds the marker now.
    bool heldElsewhere() const;
    // Holds the marker for the rest of this process (false when that failed: no marker).
    bool hold();
    bool held() const { return m_server != nullptr; }

    // The socket name used for the marker (per user).
    QString socketName() const { return m_socketName; }

private:
    QString m_socketName;
    QLocalServer* m_server = nullptr;
};

// The single-instance rule at start-up: the first instance takes the marker; a later one asks
// "Create new instance of Tallywise?" unless an automation client started it. False: the
// process ends at once (nothing is saved).
bool applyInstanceRule(InstanceMarker& marker, bool startedByAutomation);

} // namespace tw::gui
