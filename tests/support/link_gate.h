#pragma once
// A gate on a thread of the link, for a step that takes its time (a device that opens late, a disk
// that syncs slowly): while held, every thread that comes to Pass waits there until the test opens
// it. It waits through the link clock, so it counts as waiting and link time goes on for the others.
// One thread may be spared (the one that plays the window's, which must never wait): it passes at
// once and is counted, so that a test finds such a pass rather than hanging in it.
#include <condition_variable>
#include <mutex>
#include <thread>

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
        if (std::this_thread::get_id() == spared_) {
            ++sparedPasses_;
            changed_.notify_all();
            return;
        }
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
    // Waits until n threads wait at the gate (true), or the spared thread passed (false).
    bool WaitForWaiting(int n)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= n || sparedPasses_ > 0; });
        return waiting_ >= n;
    }
    void Spare(std::thread::id thread)
    {
        std::lock_guard lock(mutex_);
        spared_ = thread;
    }
    int SparedPasses() const
    {
        std::lock_guard lock(mutex_);
        return sparedPasses_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int waiting_ = 0;
    std::thread::id spared_;
    int sparedPasses_ = 0;
};
