#pragma once
// A guard for a step that must not wait for a device that never answers again. When the step has
// not ended within the limit (generous: the step's real figure is measured in bench/), the watchdog
// notes it and releases the device's side (say, drops its connection), so that a program that does
// wait fails the test instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class StallWatchdog {
public:
    StallWatchdog(std::chrono::seconds limit, std::function<void()> release)
        : thread_([this, limit, release = std::move(release)] {
              std::unique_lock lock(mutex_);
              if (cv_.wait_for(lock, limit, [this] { return ended_; })) return;
              fired_ = true;
              lock.unlock();
              release();
          })
    {
    }
    ~StallWatchdog() { Finish(); }
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

    // The step has ended: true when it ended within the limit.
    bool Finish()
    {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        return !fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ended_ = false;
    bool fired_ = false;
    std::thread thread_;
};
