// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line says: "debug" as the first parameter (any letter case) traces the
// start-up on standard error, "-Embedding" anywhere (exact) means an automation client started
// the program. Other parameters that name files or folders are added to the list and counted.

#include <QString>
#include <QStringList>

namespace tw::gui {

struct StartupOptions {
    bool debugMode = false;
    bool startedByAutomation = false;
    QStringList paths;

    static StartupOptions parse(const QStringList& arguments);  // arguments[0] is the program
};

// One line "[date time] text" on standard error while debug mode is on.
void setDebugTrace(bool on);
void ConsoleTrace(const QString& text);

} // namespace tw::gui
