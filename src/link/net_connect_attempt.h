#pragma once
// The waiting part of a network connect: for the main connect the subnet test, the fresh ping and
// the TCP connect; for the firmware dialog's start and the reconnect of an open link their own
// steps around the same ping and connect. Each can wait for seconds on a device that does not
// answer (the ping and the connect up to 3000 ms each), so in the program they run on a thread of
// their own and the outcome comes back to the view as WM_NET_CONNECT_DONE, whose handler runs the
// attempt's finish on the UI thread; the window keeps painting and taking input meanwhile. Run
// inline, the same steps and the same finish run in the caller.
//
// One attempt at a time: the link has one socket. Attempts are numbered; a completion whose
// number is not the attempt in progress (one ended by the program's shut-down) is stale and
// ignored. No lock is held across the steps.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class NetConnectAttempt {
public:
    // The waiting steps; true when the TCP link is open. They touch only the network side, which
    // may be used from another thread (see net_socket.h).
    using Steps = std::function<bool()>;
    // What the UI thread makes of the outcome.
    using Finish = std::function<void(bool opened)>;

    NetConnectAttempt() = default;
    ~NetConnectAttempt();  // ends an attempt in progress
    NetConnectAttempt(const NetConnectAttempt&) = delete;
    NetConnectAttempt& operator=(const NetConnectAttempt&) = delete;

    // Whether attempts run on their own thread (the program) or in the caller (the default).
    void SetBackground(bool on) { background_ = on; }
    bool Background() const { return background_; }

    // Runs an attempt. In the caller: the steps, then finish; answers the outcome. In the
    // background: starts the steps on their own thread and answers true at once; finish runs when
    // the view takes the outcome (Take). The caller makes sure no attempt is pending.
    bool Run(Steps steps, Finish finish);
    // An attempt started and its outcome not yet taken.
    bool Pending() const { return pending_; }
    // The number of the attempt in progress (or of the last one).
    std::intptr_t Number() const { return number_; }
    // The view got WM_NET_CONNECT_DONE: when it is the attempt in progress, runs its finish with
    // the outcome and answers true.
    bool Take(std::intptr_t wParam, std::intptr_t lParam);
    // The attempt in progress finishes with `instead` (its starter has gone).
    void Redirect(Finish instead);
    // Waits for an attempt in progress to end and forgets it (the program's shut-down); its
    // finish never runs and its message is then stale.
    void End();

private:
    void Join();

    bool background_ = false;
    bool pending_ = false;  // UI thread only
    Finish finish_;         // UI thread only
    std::intptr_t number_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool running_ = false;  // the thread has not finished its steps
    std::thread thread_;
};
