// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterruptGuard.h"

#include "extraction/office/libreoffice/ChildProcess.h"
#include "workflow/Pipeline.h"

#include <atomic>

namespace tw::cli {

namespace {

// What the handler may touch: lock-free atomics only.
std::atomic<AnalysisSession*> g_session{nullptr};
volatile sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    if (g_interrupted) {
        // The second Ctrl+C: the helpers run in sessions of their own and would outlive us.
        ChildProcess::KillAllFromSignal();
        signal(SIGINT, SIG_DFL);
        raise(SIGINT);
        return;
    }
    g_interrupted = 1;
    if (AnalysisSession* s = g_session.load())
        s->RequestCancel();
}

static_assert(std::atomic<AnalysisSession*>::is_always_lock_free, "the signal handler needs a lock-free pointer");
static_assert(std::atomic_bool::is_always_lock_free, "the cancel flag must be lock-free to be set from a signal");

} // namespace

InterruptGuard::InterruptGuard(AnalysisSession& session)
{
    g_interrupted = 0;
    g_session.store(&session);
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    m_installed = sigaction(SIGINT, &sa, &m_previous) == 0;
}

InterruptGuard::~InterruptGuard()
{
    if (m_installed)
        sigaction(SIGINT, &m_previous, nullptr);
    g_session.store(nullptr);
}

bool InterruptGuard::interrupted() const { return g_interrupted != 0; }

} // namespace tw::cli
