// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C during a batch: the first SIGINT asks the session to cancel (the rows done stay and
// are reported); a second one ends the process at once, with the helper programs it started
// (LibreOffice). The previous handler comes back when the guard goes.

#include <signal.h>

namespace tw {
class AnalysisSession;
}

namespace tw::cli {

class InterruptGuard {
public:
    explicit InterruptGuard(AnalysisSession& session);
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // A SIGINT arrived while the guard was in place.
    bool interrupted() const;

private:
    struct sigaction m_previous {};
    bool m_installed = false;
};

} // namespace tw::cli
