// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A helper program run in a process group of its own, talked to by lines on its standard input
// and output. Works from any thread (no event loop), never raises SIGPIPE in this process, and
// can end the helper together with everything it started.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <sys/types.h>

namespace tw {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args; its standard error goes to errorFile (appended).
    bool start(const QString& program, const QStringList& args, const QString& errorFile, QString* error);
    bool isStarted() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    bool writeLine(const QByteArray& line);
    enum class ReadStatus { Line, TimedOut, Closed, Cancelled };
    // Waits up to timeoutMs for a line; gives up within a tenth of a second once cancel is set.
    ReadStatus readLine(QByteArray& line, int timeoutMs, const std::atomic_bool* cancel = nullptr);

    // Closes the helper's input and waits for it to end; false when it is still running.
    bool closeAndWait(int timeoutMs);
    // Kills the helper and every process of its group.
    void kill();
    // Kills the process groups of every helper still running; safe in a signal handler (a
    // second Ctrl+C must not leave an office running behind the ended program).
    static void KillAllFromSignal();

private:
    bool reap(int timeoutMs);
    void closePipes();

    pid_t m_pid = -1;
    int m_in = -1;   // our end of the helper's standard input (a socket: no SIGPIPE)
    int m_out = -1;  // our end of the helper's standard output
    QByteArray m_buffer;
};

} // namespace tw
