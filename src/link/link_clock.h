#pragma once
// The link's sense of time. Every limit of the link (report waits, reply limits, reconnect
// pauses, ping waits) is given in link milliseconds and measured with this clock, so tests can
// install a scaled clock under which a 5000 ms limit passes in a few real milliseconds.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Monotonic link time in milliseconds.
    virtual std::int64_t NowMs() const = 0;
    // How long ms link milliseconds last on the wall clock.
    virtual std::chrono::nanoseconds ToReal(std::int64_t ms) const = 0;
};

// Link time runs factor times faster than the wall clock (factor 1 is the real clock).
class ScaledLinkClock : public LinkClock {
public:
    explicit ScaledLinkClock(double factor = 1.0);
    std::int64_t NowMs() const override;
    std::chrono::nanoseconds ToReal(std::int64_t ms) const override;
    double Factor() const { return factor_; }

private:
    double factor_;
    std::chrono::steady_clock::time_point start_;
};

// The installed clock; the real one until a test installs another.
LinkClock& LinkTime();
void SetLinkClock(LinkClock* clock);  // null puts the real clock back

// Sleeps ms link milliseconds.
void LinkSleep(std::int64_t ms);

// Waits up to ms link milliseconds on cv until stop() is true. Answers stop()'s last value.
template <class Stop>
bool LinkWaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::int64_t ms,
                 Stop stop)
{
    return cv.wait_for(lock, LinkTime().ToReal(ms), stop);
}
