// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupOptions.h"

#include <QDateTime>
#include <QLocale>
#include <cstdio>

namespace tw::gui {

namespace {
// Tracing starts off, so ConsoleTrace writes nothing until setDebugTrace(true) is called.
bool g_trace = false;
}

StartupOptions StartupOptions::parse(const QStringList& arguments)
{
    StartupOptions o;
    // "debug" counts only as the first parameter, in any case: "prog DEBUG a.txt" gives debugMode
    // and paths ["a.txt"], while "prog a.txt debug" gives no debug mode and paths ["a.txt",
    // "debug"].
    o.debugMode = arguments.size() > 1 && arguments.at(1).compare(QLatin1String("debug"), Qt::CaseInsensitive) == 0;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Tested before the debug skip and the dash filter, so this exact-case switch sets the
        // flag wherever it stands and never reaches the path list.
        if (a == QLatin1String("-Embedding")) {
            o.startedByAutomation = true;
            continue;
        }
        if (i == 1 && o.debugMode)
            continue;
        if (a.startsWith(QLatin1Char('-')))
            continue;  // switches of the platform or the automation registration
        o.paths << a;
    }
    return o;
}

void setDebugTrace(bool on) { g_trace = on; }

void ConsoleTrace(const QString& text)
{
    if (!g_trace)
        return;
    const QString line = QStringLiteral("[%1] %2\n")
                             .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    // Each line is flushed at once so the trace keeps pace with the start-up.
    std::fflush(stderr);
}

} // namespace tw::gui
