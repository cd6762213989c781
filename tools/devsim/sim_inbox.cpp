/*
 * Waits for a change or a moment of link time, and paces the chunks of a wrong answer, both under
 * the caller's lock.
 */
#include "devsim/sim_inbox.h"

#include "devsim/sim_device.h"
#include "link/link_clock.h"

namespace devsim {

void ReaderWake::WaitUntil(std::unique_lock<std::mutex>& lock, std::int64_t untilMs)
{
    // Taking the counter first lets any Changed() after this point end the wait, with no flag that
    // one reader could reset for the others.
    const std::uint64_t seen = changes_;
    auto changed = [&] { return changes_ != seen; };
    LinkTime().WaitUntil(cv_, lock, untilMs, changed);
}

bool GarbageStream::Take(std::int64_t now, std::uint8_t* out, std::size_t n, std::int64_t pace)
{
    if (!On() || next_ > now) return false;
    FillGarbage(out, n);
    next_ = now + pace;
    return true;
}

}  // namespace devsim
