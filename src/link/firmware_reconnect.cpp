/*
 * Drives the retry series on its own thread through a Shared block that the owner and the thread
 * both hold by shared_ptr, so an abandoned attempt can still use it. StartTimer arms the series;
 * Run waits one period per tick and calls Tick with the state lock released. Tick makes an
 * attempt, counts failures, and after a success or the final attempt stops the timer and reports
 * unless the cancel flag is set. The destructor cancels, asks Run to quit, and joins only when no
 * attempt is at work; otherwise it leaves the thread to end on its own.
 */
#include "link/firmware_reconnect.h"

#include "link/link_clock.h"

struct CUpData_Thread::Shared {
    Shared(Attempt a, Report r) : attempt(std::move(a)), report(std::move(r)) {}

    Attempt attempt;
    Report report;
    std::mutex mutex;
    // Held across a report and by Cancel, never with mutex: the report is the dialog's code and
    // may take locks of its own, so it never runs under the thread's state lock.
    std::mutex reportMutex;
    std::condition_variable cv;
    // quit ends Run's loop; ended is set once Run has left it, which is what a left thread waits
    // for.
    bool quit = false;
    bool ended = false;
    bool timerRunning = false;
    // True only while Tick runs outside the lock.
    bool busy = false;
    int periodMs = 500;
    int ticks = 0;
    unsigned generation = 0;  // a restart begins a fresh wait
    // Atomic so that the attempt can read it without taking mutex.
    std::atomic<bool> cancel{false};
};

CUpData_Thread::CUpData_Thread(Attempt attempt, Report report)
    : s_(std::make_shared<Shared>(std::move(attempt), std::move(report)))
{
    thread_ = StartLinkThread([s = s_] { Run(s); });
}

CUpData_Thread::~CUpData_Thread()
{
    Cancel();
    bool busy;
    {
        std::lock_guard lock(s_->mutex);
        s_->quit = true;
        // Read under the same lock that sets quit: when false, Run is waiting on cv and wakes at
        // once.
        busy = s_->busy;
    }
    s_->cv.notify_all();
    if (!thread_.joinable()) return;
    if (!busy) {
        // Idle: the thread sees the quit at once.
        thread_.join();
        return;
    }
    // The captured pointer keeps the block alive until the left thread sees ended.
    LeaveLinkThread(std::move(thread_), [s = s_] {
        std::unique_lock lock(s->mutex);
        LinkWait(s->cv, lock, [&] { return s->ended; });
    });
}

void CUpData_Thread::StartTimer(int periodMs)
{
    std::lock_guard lock(s_->mutex);
    // Cleared so that a restarted series can report again after an earlier Cancel.
    s_->cancel = false;
    s_->timerRunning = true;
    s_->ticks = 0;
    // A period of zero or less becomes 1 ms.
    s_->periodMs = periodMs > 0 ? periodMs : 1;
    ++s_->generation;
    s_->cv.notify_all();
}

void CUpData_Thread::StopTimer()
{
    std::lock_guard lock(s_->mutex);
    s_->timerRunning = false;
    s_->cv.notify_all();
}

void CUpData_Thread::Cancel()
{
    {
        // A report under way finishes before this returns, and none follows.
        std::lock_guard report(s_->reportMutex);
        s_->cancel = true;
    }
    StopTimer();
}

bool CUpData_Thread::TimerRunning() const
{
    std::lock_guard lock(s_->mutex);
    return s_->timerRunning;
}

int CUpData_Thread::Ticks() const
{
    std::lock_guard lock(s_->mutex);
    return s_->ticks;
}

bool CUpData_Thread::AttemptRunning() const
{
    std::lock_guard lock(s_->mutex);
    return s_->busy;
}

void CUpData_Thread::Run(const std::shared_ptr<Shared>& shared)
{
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    for (;;) {
        LinkWait(s.cv, lock, [&] { return s.quit || s.timerRunning; });
        if (s.quit) break;
        const unsigned generation = s.generation;
        // A StartTimer during this wait changes generation, so the period starts over instead of
        // ticking early.
        const bool stopped = LinkWaitFor(s.cv, lock, s.periodMs, [&] {
            return s.quit || !s.timerRunning || s.generation != generation;
        });
        if (stopped) continue;  // quit, stop or restart: look again
        s.busy = true;
        lock.unlock();
        Tick(s);
        lock.lock();
        s.busy = false;
        s.cv.notify_all();
    }
    s.ended = true;
    s.cv.notify_all();
}

void CUpData_Thread::Tick(Shared& s)
{
    int ticks;
    {
        std::lock_guard lock(s.mutex);
        ticks = s.ticks;
    }
    bool result;
    // Ticks 0 to 19 are retries; each failure adds one. The 21st tick (ticks 20) stops the timer
    // first, so no tick follows, then makes the final attempt; at 500 ms that is about 10.5 s.
    if (ticks < RetryCount) {
        result = s.attempt(true, s.cancel);
        std::lock_guard lock(s.mutex);
        if (!result) {
            ++s.ticks;
            return;
        }
        s.timerRunning = false;
    } else {
        {
            std::lock_guard lock(s.mutex);
            s.timerRunning = false;
        }
        result = s.attempt(false, s.cancel);
    }
    {
        std::lock_guard lock(s.mutex);
        ++s.ticks;
    }
    // Holding reportMutex here lets Cancel wait out a report in progress; checking cancel under it
    // means no report follows Cancel.
    std::lock_guard report(s.reportMutex);
    if (!s.cancel) s.report(result);
}
