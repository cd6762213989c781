#include "support/stepped_clock.h"

#include <algorithm>

namespace {

// The clock that counts the calling thread, if any.
thread_local const SteppedLinkClock* countedBy = nullptr;

// A waiter also looks again after this much real time: a wake-up that the keeper could not hand
// over under the waiter's lock is found then. It costs latency only, never an outcome.
constexpr auto LookAgain = std::chrono::milliseconds(10);
// How long the keeper lets a waiter finish what it holds its lock for before it looks again.
constexpr auto BusyLock = std::chrono::microseconds(50);

}  // namespace

SteppedLinkClock::SteppedLinkClock(TestThread caller)
{
    if (caller == TestThread::Counted) {
        running_ = 1;
        countedBy = this;
    }
    SetLinkClock(this);
    keeper_ = std::thread([this] { Keep(); });
}

SteppedLinkClock::~SteppedLinkClock()
{
    // A thread left by its owner is counted by this clock and waits through it until its body
    // returns: it ends, and is joined, while the clock still keeps time.
    JoinLeftLinkThreads();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    keeperCv_.notify_all();
    keeper_.join();
    if (countedBy == this) countedBy = nullptr;
    SetLinkClock(nullptr);
}

std::chrono::nanoseconds SteppedLinkClock::ToReal(std::int64_t ms) const
{
    if (systemWaitsEndless_ && ms > 0) return std::chrono::hours(24);
    return std::chrono::milliseconds(ms > 0 ? ms : 0);
}

void SteppedLinkClock::ChangedLocked()
{
    ++version_;
    keeperCv_.notify_all();
}

void SteppedLinkClock::ThreadStarting()
{
    std::lock_guard lock(mutex_);
    ++running_;
    ChangedLocked();
}

void SteppedLinkClock::ThreadRuns() { countedBy = this; }

void SteppedLinkClock::ThreadEnds()
{
    countedBy = nullptr;
    std::lock_guard lock(mutex_);
    --running_;
    ChangedLocked();
}

void SteppedLinkClock::Hold()
{
    std::lock_guard lock(mutex_);
    ++held_;
}

void SteppedLinkClock::Release()
{
    std::lock_guard lock(mutex_);
    if (held_ > 0) --held_;
    ChangedLocked();
}

std::uint64_t SteppedLinkClock::Steps() const
{
    std::lock_guard lock(mutex_);
    return steps_;
}

void SteppedLinkClock::WakeLocked(Waiter& w, bool haveItsLock)
{
    w.woken = true;
    if (w.counted) ++running_;
    ChangedLocked();
    // Under mutex_ the waiter is still registered, so its condition variable still exists. With
    // its lock held the wake-up cannot fall between its look and its wait; without, the waiter's
    // own next look finds it.
    const bool locked = haveItsLock || w.mutex->try_lock();
    w.cv->notify_all();
    if (locked && !haveItsLock) w.mutex->unlock();
}

bool SteppedLinkClock::WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                                 std::int64_t untilMs, WaitTest done)
{
    if (done()) return true;
    Waiter w{lock.mutex(), &cv, done, untilMs, countedBy == this};
    {
        std::lock_guard guard(mutex_);
        if (now_.load() >= untilMs) return false;
        waiters_.push_back(&w);
        if (w.counted) --running_;
        ChangedLocked();
    }
    bool answered = false;
    for (;;) {
        if (done()) {
            answered = true;
            break;
        }
        {
            std::lock_guard guard(mutex_);
            if (now_.load() >= untilMs) break;
            if (w.woken) {
                // Let run for a test that no longer holds: wait on, counted as waiting again.
                w.woken = false;
                if (w.counted) --running_;
                ChangedLocked();
            }
        }
        cv.wait_for(lock, LookAgain);
    }
    std::lock_guard guard(mutex_);
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &w));
    if (w.counted && !w.woken) ++running_;
    ChangedLocked();
    return answered;
}

void SteppedLinkClock::Keep()
{
    std::unique_lock lock(mutex_);
    std::uint64_t looked = ~std::uint64_t{0};
    bool again = false;
    for (;;) {
        if (quit_) return;
        const bool idle = running_ == 0 && held_ == 0;
        if (!idle || (!again && version_ == looked)) {
            keeperCv_.wait(lock);
            continue;
        }
        again = false;
        looked = version_;

        // Has anyone's wait been answered already? Then that one runs first, and time stays.
        bool unsure = false;
        bool woke = false;
        std::int64_t next = LinkForever;
        for (Waiter* w : waiters_) {
            if (w->woken) continue;
            if (!w->mutex->try_lock()) {
                unsure = true;
                continue;
            }
            const bool ready = w->done();
            if (ready) {
                WakeLocked(*w, true);
                woke = true;
            } else {
                next = std::min(next, w->until);
            }
            w->mutex->unlock();
        }
        if (woke) continue;
        if (unsure) {
            // A waiter is between its look and its wait; give it the moment it needs.
            again = true;
            lock.unlock();
            std::this_thread::sleep_for(BusyLock);
            lock.lock();
            continue;
        }
        if (next == LinkForever) continue;  // nothing ends by itself: wait for a change

        now_ = next;
        ++steps_;
        for (Waiter* w : waiters_)
            if (!w->woken && w->until <= next) WakeLocked(*w, false);
    }
}
