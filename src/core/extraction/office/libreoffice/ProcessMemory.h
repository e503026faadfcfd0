// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resident memory of a process and all its descendants (Linux /proc), for watching a
// long-running helper such as LibreOffice.

#include <QtGlobal>

namespace tw {

// Bytes resident in memory for pid and its children, grandchildren...; 0 when pid is gone.
qint64 ResidentBytesOfTree(qint64 pid);

} // namespace tw
