#pragma once
// The waiting part of a network connect: the subnet test, the fresh ping and the TCP connect. Each
// can wait for seconds on a device that does not answer (the ping and the connect up to 3000 ms
// each), so in the program they run on a thread of their own and the outcome comes back to the
// view as WM_NET_CONNECT_DONE, whose handler finishes the connect on the UI thread; the window
// keeps painting and taking input meanwhile. Run inline, the same steps run in the caller.
//
// Attempts are numbered; a completion whose number is not the attempt in progress (one ended by
// the program's shut-down) is stale and ignored. No lock is held across the steps.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class NetTransport;

class NetConnectAttempt {
public:
    explicit NetConnectAttempt(NetTransport& net);
    ~NetConnectAttempt();  // ends an attempt in progress
    NetConnectAttempt(const NetConnectAttempt&) = delete;
    NetConnectAttempt& operator=(const NetConnectAttempt&) = delete;

    // Whether attempts run on their own thread (the program) or in the caller (the default).
    void SetBackground(bool on) { background_ = on; }
    bool Background() const { return background_; }

    // Runs the steps in the calling thread; true when the TCP link is open.
    bool RunHere();
    // Starts the steps on their own thread and returns at once; the outcome is posted to the view.
    void Start();
    // An attempt started and its outcome not yet taken.
    bool Pending() const { return pending_; }
    // The view got WM_NET_CONNECT_DONE: true, with the outcome, when it is the attempt in progress.
    bool Take(std::intptr_t wParam, std::intptr_t lParam, bool& opened);
    // Waits for an attempt in progress to end and forgets it (the program's shut-down); its message
    // is then stale.
    void End();

private:
    void Join();

    NetTransport& net_;
    bool background_ = false;
    bool pending_ = false;  // UI thread only
    std::intptr_t number_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool running_ = false;  // the thread has not finished its steps
    std::thread thread_;
};
