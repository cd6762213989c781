/*
 * Runs a timer thread that calls the target socket's PingStep once per period while the run flag
 * is set. StartTimer and StopTimer change the shared state under mutex_ and wake Run through cv_.
 * Run releases the lock while a step runs and marks the step with busy_, so StopTimer can wait for
 * it to return. Quit sets quit_ and joins the thread; the destructor calls StopTimer and then
 * Quit.
 */
#include "link/ping_thread.h"

#include "link/link_clock.h"
#include "link/net_socket.h"

// thread_ is the last member, so every other field is initialized before Run starts.
CPing_Net_Thread::CPing_Net_Thread() : thread_(StartLinkThread([this] { Run(); })) {}

CPing_Net_Thread::~CPing_Net_Thread()
{
    StopTimer();
    Quit();
}

void CPing_Net_Thread::SetStepTarget(CNet_Socket* target) { target_ = target; }

unsigned CPing_Net_Thread::StartTimer(int periodMs)
{
    std::lock_guard lock(mutex_);
    if (quit_) return 0;
    periodMs_ = periodMs > 0 ? periodMs : 1;
    nextTickMs_ = LinkTime().NowMs() + periodMs_;
    // Zero is skipped when the counter wraps, so a live timer id is never 0, and timerId_ 0 means
    // no timer.
    if (++lastId_ == 0) ++lastId_;
    timerId_ = lastId_;
    runFlag_ = true;
    cv_.notify_all();
    return lastId_;
}

void CPing_Net_Thread::StopTimer()
{
    std::unique_lock lock(mutex_);
    if (!runFlag_) return;
    runFlag_ = false;
    timerId_ = 0;
    cv_.notify_all();
    // The step sees the cleared flag between its phases; wait until it has returned.
    LinkWait(cv_, lock, [this] { return !busy_.load(); });
}

void CPing_Net_Thread::Quit()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        runFlag_ = false;
        timerId_ = 0;
        cv_.notify_all();
    }
    // A thread cannot join itself with std::thread, so a Quit made from inside a step only sets
    // the flags.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool CPing_Net_Thread::WaitWhileRunning(const std::atomic<bool>& runFlag, std::int64_t ms)
{
    std::unique_lock lock(mutex_);
    // stopped is true when the run flag cleared or quit_ was set before ms passed, so the answer
    // is true only when the full time ran out.
    const bool stopped = LinkWaitFor(cv_, lock, ms, [this, &runFlag] { return !runFlag.load() || quit_; });
    return !stopped;
}

void CPing_Net_Thread::Run()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!runFlag_) {
            LinkWait(cv_, lock, [this] { return quit_ || runFlag_.load(); });
            continue;
        }
        // Example: with the tick due at 10500 and now 10200, Run waits 300 ms.
        const std::int64_t wait = nextTickMs_ - LinkTime().NowMs();
        if (wait > 0) {
            LinkWaitFor(cv_, lock, wait, [this] { return quit_ || !runFlag_.load(); });
            continue;  // re-check: a new timer may have moved the tick
        }
        CNet_Socket* target = target_.load();
        nextTickMs_ += periodMs_;
        // Ticks that fell due while a step ran collapse into one, as timer messages do.
        const std::int64_t now = LinkTime().NowMs();
        // Example with period 500: a step ends at 11800 while nextTickMs_ is 11000; the next pass
        // fires, moves it to 11500 and then to 11800, so the overdue ticks run one step rather
        // than one each.
        if (nextTickMs_ < now) nextTickMs_ = now;
        // With no target the tick is used up without a step.
        if (!target) continue;
        busy_ = true;
        // Unlocking lets StartTimer, StopTimer and WaitWhileRunning take the mutex during the
        // step; busy_ tells StopTimer that a step still runs.
        lock.unlock();
        target->PingStep(runFlag_);
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
    // Clearing busy_ and notifying releases a StopTimer still waiting when the loop ends.
    ended_ = true;
    busy_ = false;
    cv_.notify_all();
}
