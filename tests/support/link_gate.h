#pragma once
// A gate on a thread of the link, for a step that takes its time (a device that opens late, say):
// while held, every thread that comes to Pass waits there until the test opens it. It waits through
// the link clock, so it counts as waiting and link time goes on for the others.
#include <condition_variable>
#include <mutex>

#include "link/link_clock.h"

class LinkGate {
public:
    void Hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Open()
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    void Pass()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        LinkWait(changed_, lock, [this] { return !held_; });
        --waiting_;
    }
    // Threads waiting at the gate now.
    int Waiting() const
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int waiting_ = 0;
};
