#include "link/link_clock.h"

#include <atomic>
#include <thread>

ScaledLinkClock::ScaledLinkClock(double factor)
    : factor_(factor > 0 ? factor : 1.0), start_(std::chrono::steady_clock::now())
{
}

std::int64_t ScaledLinkClock::NowMs() const
{
    const auto real = std::chrono::steady_clock::now() - start_;
    const double ms = std::chrono::duration<double, std::milli>(real).count() * factor_;
    return static_cast<std::int64_t>(ms);
}

std::chrono::nanoseconds ScaledLinkClock::ToReal(std::int64_t ms) const
{
    if (ms <= 0) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(static_cast<double>(ms) * 1e6 / factor_));
}

namespace {
ScaledLinkClock realClock;
std::atomic<LinkClock*> installedClock{&realClock};
}  // namespace

LinkClock& LinkTime() { return *installedClock.load(); }
void SetLinkClock(LinkClock* clock) { installedClock = clock ? clock : &realClock; }

void LinkSleep(std::int64_t ms)
{
    if (ms > 0) std::this_thread::sleep_for(LinkTime().ToReal(ms));
}
