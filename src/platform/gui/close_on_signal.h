#pragma once
// The session ends the way the user ends it: SIGTERM, SIGINT or SIGHUP (the desktop logging out,
// a terminal closing, a service manager stopping the program) close every window through its own
// close handling and then end the message loop, so that the program's shut-down runs as after the
// close button, instead of the process vanishing with its links and files half done.
class CloseOnSignal {
public:
    // Once, after the application object exists.
    static void Install();
};
