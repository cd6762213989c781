#pragma once
// A stop signal (SIGTERM, SIGINT, SIGHUP: the desktop logging out, a terminal closing, a service
// manager stopping the program) always ends the program, and nothing is asked.
//
// The handler only writes the signal's number into a pipe (keeping errno). A watcher thread of
// this object reads it and asks the window's thread for the normal shut-down: every event loop
// ends, modal ones included, and every window is closed through its own close handling; windows
// that would refuse or ask (the progress window, the firmware dialog) see Stopping() and close
// without a word. main() then runs the program's shut-down as after the close button.
//
// The window's thread may be unable to answer (it waits for another copy's settings lock, a hung
// network folder). So when the process has not ended within the grace time after the signal, or
// when a second stop signal comes, the watcher ends the process at once, the way the signal's
// default action would. Files are written to a companion and renamed, so an end at any moment
// leaves every file whole.
//
// A stop signal that the program was started with ignored stays ignored: started under nohup, it
// keeps running when its terminal closes, as the user meant. The end gives every signal back what
// it had before (its handler, flags and mask), not the default action.
#include <signal.h>

#include <chrono>
#include <thread>

class CloseOnSignal {
public:
    static constexpr std::chrono::milliseconds DefaultGrace{1500};
    // SIGTERM, SIGINT, SIGHUP.
    static constexpr int StopSignalCount = 3;

    // Once, after the application object exists; the object lives until the program's shut-down
    // has run. The grace time is DefaultGrace, or VOXA_STOP_GRACE_MS from the environment (tests
    // of the built program that must see the normal shut-down make it long).
    CloseOnSignal();
    explicit CloseOnSignal(std::chrono::milliseconds grace);
    // The shut-down has run: the stop signals do again what they did before, the watcher ends.
    ~CloseOnSignal();
    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

    // A stop signal has come: windows close without refusing and without a question.
    static bool Stopping();

private:
    void Watch(std::chrono::milliseconds grace);
    // Hands each signal this object took over back to what it had before.
    void GiveBack();

    bool installed_ = false;
    std::thread watcher_;
    // Per stop signal: what it had before, and whether this object handles it (not when ignored).
    struct sigaction earlier_[StopSignalCount] = {};
    bool handled_[StopSignalCount] = {};
};
