/*
 * Supplies the real link clock and the free functions that route every link wait through whichever
 * clock is installed. LinkTime reads an atomic pointer that starts at the real clock and that
 * SetLinkClock swaps, so LinkDeadline, LinkSleep and StartLinkThread all follow a test clock once
 * one is installed.
 */
#include "link/link_clock.h"

#include <atomic>

namespace {

// The wall clock, counted from the start of the program.
class RealLinkClock : public LinkClock {
public:
    std::int64_t NowMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    std::chrono::nanoseconds ToReal(std::int64_t ms) const override
    {
        return std::chrono::milliseconds(ms > 0 ? ms : 0);
    }
    bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::int64_t untilMs,
                   WaitTest done) override
    {
        // LinkForever takes the untimed wait, because adding that many milliseconds to start_
        // would overflow the time point.
        if (untilMs == LinkForever) {
            cv.wait(lock, done);
            return true;
        }
        return cv.wait_until(lock, start_ + std::chrono::milliseconds(untilMs), done);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

RealLinkClock realClock;
std::atomic<LinkClock*> installedClock{&realClock};

}  // namespace

LinkClock& LinkTime() { return *installedClock.load(); }
void SetLinkClock(LinkClock* clock) { installedClock = clock ? clock : &realClock; }

std::int64_t LinkDeadline(std::int64_t ms)
{
    const std::int64_t now = LinkTime().NowMs();
    if (ms <= 0) return now;
    // Saturates without computing now + ms first: with now 1000 and ms LinkForever the answer is
    // LinkForever, and an ms of 0 or less gives now, a deadline already reached.
    return ms >= LinkForever - now ? LinkForever : now + ms;
}

void LinkSleep(std::int64_t ms)
{
    if (ms <= 0) return;
    std::mutex mutex;
    std::condition_variable cv;
    std::unique_lock lock(mutex);
    auto never = [] { return false; };
    // With never as the test, only the deadline ends the wait, since nothing else can notify this
    // local cv.
    LinkTime().WaitUntil(cv, lock, LinkDeadline(ms), never);
}

std::thread StartLinkThread(std::function<void()> body)
{
    LinkClock& clock = LinkTime();
    clock.ThreadStarting();
    // The clock is captured by reference at start, so ThreadRuns and ThreadEnds reach the clock
    // that counted ThreadStarting even if another is installed meanwhile.
    return std::thread([&clock, body = std::move(body)] {
        clock.ThreadRuns();
        body();
        clock.ThreadEnds();
    });
}
