// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and the event loop of the desktop program.

namespace tw::gui {

int runApplication(int argc, char** argv);

} // namespace tw::gui
