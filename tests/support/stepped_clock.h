#pragma once
// A link clock that moves only when everything it counts is waiting. It counts the link's own
// threads (started through StartLinkThread) and the test thread that made it; while any of them
// runs, link time stands still. When all of them wait, it looks whether a wait has already been
// answered (its test holds) and otherwise jumps to the earliest end of a wait, and the waits that
// end there run. The simulated device waits through the same clock, so a reply 600 ms late and a
// 1000 ms receive limit are 400 ms apart however busy the machine is.
//
// Waits that end at the same link time run together, in no fixed order: a test that looks at what
// a thread did at time T waits until a moment after T.
//
// Rules for the code under it: a counted thread waits only through the clock (LinkWaitFor,
// LinkWait, LinkSleep), or for something that needs no time to pass; a wait's test reads only what
// its own lock guards.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "link/link_clock.h"

class SteppedLinkClock : public LinkClock {
public:
    // Whether the thread that makes the clock holds time while it runs. A test thread that drives a
    // Qt event loop runs free: it handles what the link posts in its own time and never waits
    // through the clock, while the link's threads still keep exact link time among themselves.
    enum class TestThread { Counted, Free };

    // Installs itself as the link clock and (by default) counts the calling thread; the destructor
    // joins the link threads left by their owners, then undoes both. Declare it before every
    // object that starts a link thread, so that it goes after them.
    explicit SteppedLinkClock(TestThread caller = TestThread::Counted);
    ~SteppedLinkClock() override;
    SteppedLinkClock(const SteppedLinkClock&) = delete;
    SteppedLinkClock& operator=(const SteppedLinkClock&) = delete;

    std::int64_t NowMs() const override { return now_.load(); }
    // Waits on the operating system's side (real sockets) do not move this clock.
    std::chrono::nanoseconds ToReal(std::int64_t ms) const override;
    bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::int64_t untilMs,
                   WaitTest done) override;
    void ThreadStarting() override;
    void ThreadRuns() override;
    void ThreadEnds() override;

    // While set, waits that only the operating system carries out (socket and report time-outs)
    // last a day: a device that stops answering is never given up by a time-out, so only a wait
    // cut short ends. Each wait takes the setting when it begins.
    void SetSystemWaitsEndless(bool on) { systemWaitsEndless_ = on; }

    // While held, time does not move at all, whoever waits.
    void Hold();
    void Release();
    // How many times time has moved on.
    std::uint64_t Steps() const;

private:
    struct Waiter {
        std::mutex* mutex;
        std::condition_variable* cv;
        WaitTest done;
        std::int64_t until;
        bool counted;
        bool woken = false;  // the keeper let it run (and counted it as running)
    };
    void Keep();
    void WakeLocked(Waiter& w, bool haveItsLock);
    void ChangedLocked();

    std::atomic<std::int64_t> now_{0};
    std::atomic<bool> systemWaitsEndless_{false};
    mutable std::mutex mutex_;
    std::condition_variable keeperCv_;
    std::vector<Waiter*> waiters_;
    int running_ = 0;
    int held_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t steps_ = 0;
    bool quit_ = false;
    std::thread keeper_;
};
