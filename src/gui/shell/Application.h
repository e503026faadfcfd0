#pragma once
// Start-up and the event loop of the desktop program.

namespace tw::gui {

int runApplication(int argc, char** argv);

} // namespace tw::gui
