#pragma once
// What main() does, as one function, so that a test can start the program exactly as main()
// does and drive its window: the command line (which may end the program before anything of the
// window system starts), the libraries' state kept out of a home that is not the running user's
// (platform/settings/library_home.h), the application, the real OS services, the one start road
// (program_start.h) and the event loop.
#include <functional>

class CTunerApp;

// The exit code. shown, when set, runs in the event loop once the main window is up.
int RunProgram(int argc, char** argv, const std::function<void(CTunerApp&)>& shown = {});
