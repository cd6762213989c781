#pragma once
// The link's sense of time. Every limit of the link (report waits, reply limits, reconnect
// pauses, ping waits) is given in link milliseconds, measured with this clock and waited for
// through it. The program runs on the real clock; tests install a clock that they step, under
// which time moves only while every thread of the link waits, so an outcome never depends on how
// fast the machine happens to run the threads.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <type_traits>

#include "link/left_threads.h"  // the link's threads that their owners leave to end

// The test on which a wait ends: a reference to a callable that answers bool. It reads only state
// guarded by the waiter's own lock (or atomics): a stepped clock may evaluate it on its own thread
// while it holds that lock.
class WaitTest {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, WaitTest>)
    WaitTest(F& f) : object_(&f), call_([](void* o) { return static_cast<bool>((*static_cast<F*>(o))()); })
    {
    }
    bool operator()() const { return call_(object_); }

private:
    void* object_;
    bool (*call_)(void*);
};

// No limit: a wait that only its test ends.
constexpr std::int64_t LinkForever = std::numeric_limits<std::int64_t>::max();

class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Monotonic link time in milliseconds.
    virtual std::int64_t NowMs() const = 0;
    // How long ms link milliseconds last on the wall clock, for waits that only the operating
    // system can carry out (socket and device-handle time-outs).
    virtual std::chrono::nanoseconds ToReal(std::int64_t ms) const = 0;
    // Waits on cv (lock held on entry and on return) until done() holds or link time reaches
    // untilMs. Answers done()'s last value.
    virtual bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                           std::int64_t untilMs, WaitTest done) = 0;
    // The link's own threads (the worker, the reachability and reconnect threads) are counted:
    // the creator announces each before it starts, and the thread itself says when it runs and
    // when it ends. The real clock needs none of this.
    virtual void ThreadStarting() {}
    virtual void ThreadRuns() {}
    virtual void ThreadEnds() {}
};

// The installed clock; the real one until a test installs another.
LinkClock& LinkTime();
void SetLinkClock(LinkClock* clock);  // null puts the real clock back

// Sleeps ms link milliseconds.
void LinkSleep(std::int64_t ms);

// Link time ms milliseconds from now, never past LinkForever.
std::int64_t LinkDeadline(std::int64_t ms);

// Waits up to ms link milliseconds on cv until stop() is true. Answers stop()'s last value.
template <class Stop>
bool LinkWaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::int64_t ms, Stop stop)
{
    return LinkTime().WaitUntil(cv, lock, LinkDeadline(ms), WaitTest(stop));
}

// Waits on cv until stop() is true, however long that takes.
template <class Stop>
void LinkWait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Stop stop)
{
    LinkTime().WaitUntil(cv, lock, LinkForever, WaitTest(stop));
}

// Starts one of the link's threads, counted by the installed clock for as long as it runs.
std::thread StartLinkThread(std::function<void()> body);
