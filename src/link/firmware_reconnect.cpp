#include "link/firmware_reconnect.h"

#include "link/link_clock.h"

CUpData_Thread::CUpData_Thread(Attempt attempt, Report report)
    : attempt_(std::move(attempt)), report_(std::move(report))
{
    thread_ = StartLinkThread([this] { Run(); });
}

CUpData_Thread::~CUpData_Thread()
{
    Cancel();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CUpData_Thread::StartTimer(int periodMs)
{
    std::lock_guard lock(mutex_);
    cancel_ = false;
    timerRunning_ = true;
    ticks_ = 0;
    periodMs_ = periodMs > 0 ? periodMs : 1;
    ++generation_;
    cv_.notify_all();
}

void CUpData_Thread::StopTimer()
{
    std::unique_lock lock(mutex_);
    timerRunning_ = false;
    cv_.notify_all();
    // A running attempt (a ping or a device open can take seconds) ends before we answer.
    if (std::this_thread::get_id() == thread_.get_id()) return;  // called from the attempt itself
    LinkWait(cv_, lock, [this] { return !busy_; });
}

void CUpData_Thread::Cancel()
{
    cancel_ = true;
    StopTimer();
}

bool CUpData_Thread::TimerRunning() const
{
    std::lock_guard lock(mutex_);
    return timerRunning_;
}

int CUpData_Thread::Ticks() const
{
    std::lock_guard lock(mutex_);
    return ticks_;
}

void CUpData_Thread::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        LinkWait(cv_, lock, [this] { return quit_ || timerRunning_; });
        if (quit_) return;
        const unsigned generation = generation_;
        const bool stopped = LinkWaitFor(cv_, lock, periodMs_, [&] {
            return quit_ || !timerRunning_ || generation_ != generation;
        });
        if (stopped) continue;  // quit, stop or restart: look again
        busy_ = true;
        lock.unlock();
        Tick();
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
}

void CUpData_Thread::Tick()
{
    int ticks;
    {
        std::lock_guard lock(mutex_);
        ticks = ticks_;
    }
    bool result;
    if (ticks < RetryCount) {
        result = attempt_(true, cancel_);
        if (!result) {
            std::lock_guard lock(mutex_);
            ++ticks_;
            return;
        }
        std::lock_guard lock(mutex_);
        timerRunning_ = false;
    } else {
        {
            std::lock_guard lock(mutex_);
            timerRunning_ = false;
        }
        result = attempt_(false, cancel_);
    }
    if (!cancel_) report_(result);
    std::lock_guard lock(mutex_);
    ++ticks_;
}
