// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fatal signal leaves a dump with the call stack of the fault before the process ends.

#include "ErrorDialog.h"
#include "StackTrace.h"

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <QDateTime>
#include <QLocale>
#include <csignal>
#include <cstring>
#include <ucontext.h>
#include <unistd.h>

namespace tw::gui {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Resolving a stack reads debug information: it needs far more room than the usual 64 KiB.
char g_altStack[4 * 1024 * 1024];

void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    // The process is lost anyway; what matters is the report.
    void* faultAddress = nullptr;
#if defined(__x86_64__)
    faultAddress = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    faultAddress = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#endif
    backward::StackTrace st;
    if (faultAddress)
        st.load_from(faultAddress, 48, context, info ? info->si_addr : nullptr);
    else
        st.load_here(48, context, info ? info->si_addr : nullptr);
    std::vector<void*> frames;
    for (size_t i = 0; i < st.size(); ++i)
        frames.push_back(st[i].addr);
    const StackTrace trace = StackTrace::fromAddresses(frames.data(), int(frames.size()));
    const QString report = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
                           QStringLiteral(" Exception %1 occurred ").arg(QString::fromLatin1(sigabbrev_np(sig))) +
                           trace.whereText() + QStringLiteral("\nMessage: ") + QString::fromLocal8Bit(strsignal(sig)) +
                           QStringLiteral(" (signal %1)\nCall stack:\n").arg(sig) + trace.text();
    const QString path = writeDump(report);
    const QByteArray note = "Tallywise: " + QByteArray(strsignal(sig)) + ", report written to " + path.toLocal8Bit() + "\n";
    if (::write(STDERR_FILENO, note.constData(), size_t(note.size())) < 0) {
    }
    // Default action, so the exit status and any core dump stay those of the signal.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

void installCrashHandler()
{
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_sigaction = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int sig : kSignals)
        sigaction(sig, &sa, nullptr);
}

} // namespace tw::gui
