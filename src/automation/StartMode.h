// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program was started, as far as automation is concerned: by D-Bus activation
// ("-Embedding"), to register or unregister the activation file, or normally.

#include <QString>
#include <QStringList>

class QTextStream;

namespace tw::automation {

enum class StartMode { Normal, Automation, Register, Unregister, RegisterPerUser, UnregisterPerUser };

// Switches with a leading "-" or "/", any letter case: AUTOMATION or EMBEDDING, REGSERVER,
// UNREGSERVER, REGSERVERPERUSER, UNREGSERVERPERUSER. arguments excludes the program itself.
StartMode startModeFromArguments(const QStringList& arguments);
bool isRegistration(StartMode mode);

// StartedByAutomation: some argument is exactly "-Embedding" (no question about a second
// instance then).
bool startedByAutomation(const QStringList& arguments);

inline const QString kBusName = QStringLiteral("Tallywise.Engine");
inline const QString kObjectPath = QStringLiteral("/Engine");
inline const QString kInterfaceName = QStringLiteral("Tallywise.IEngine");

// The activation file's text for program (an absolute path).
QString serviceFileText(const QString& program);
// Where the activation file goes: the first of XDG_DATA_DIRS for all users, the user's data
// folder (XDG_DATA_HOME) for one user; each with "dbus-1/services".
QString serviceFolder(bool perUser);
QString serviceFilePath(bool perUser);

// Writes or removes the activation file; false and why when it cannot.
bool registerServer(bool perUser, const QString& program, QString* error);
bool unregisterServer(bool perUser, QString* error);
// Runs a registration start: a line on out or err, and the exit code.
int runRegistration(StartMode mode, const QString& program, QTextStream& out, QTextStream& err);
// The same as the whole program's run, before any application object exists.
int runRegistrationStart(int argc, char** argv, StartMode mode);

// The command line without the program, as texts.
QStringList argumentsOf(int argc, char** argv);

// Before the application object exists: an automation start without a display runs on the
// offscreen platform. True when it does (the window is then not shown).
bool prepareDisplay(StartMode mode);

} // namespace tw::automation
