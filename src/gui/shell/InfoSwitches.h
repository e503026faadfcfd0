// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --version and --help of the desktop program: answered on standard output before any
// window or display is needed, so they work in a terminal without a desktop.

#include <QStringList>
#include <QTextStream>

namespace tw::gui {

QString CommandLineHelp();

// The exit code when args (program name first) ask for the version or the help, else -1.
int HandleInfoSwitches(const QStringList& args, QTextStream& out);
int HandleInfoSwitches(int argc, char** argv);

} // namespace tw::gui
