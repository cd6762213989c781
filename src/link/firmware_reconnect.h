#pragma once
// The firmware dialog's reconnect thread: after a failed first attempt to reach the device it
// tries again every 500 ms, up to 20 times, then makes one final attempt (about 10.5 s after the
// start) and reports the result to the dialog. Runs on its own thread with the link clock, so
// tests can run the series fast.
//
// Leaving the dialog never waits for the device: an attempt in progress (a ping or a connect can
// take seconds) is told it has been cancelled and left to end on this thread, which then drops
// its result and ends; the link's shut-down joins such a thread (JoinLeftLinkThreads), and the
// program's end joins it at the latest, however the program ends. So the attempt and the report
// may only reach what outlives the dialog, and everything the thread itself uses lives in a block
// the thread keeps alive.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CUpData_Thread {
public:
    static constexpr int RetryCount = 20;
    // One attempt (RetryFirmwareConnect): retry false for the final one; answers success. The
    // flag is set once the series has been cancelled; the attempt must then open nothing that it
    // leaves open and start nothing.
    using Attempt = std::function<bool(bool retry, const std::atomic<bool>& cancel)>;
    // Reports the end of the series to the dialog (WM_UPDATE_RECONNECT_RESULT, lParam = result).
    // Never called once Cancel has returned.
    using Report = std::function<void(bool result)>;

    CUpData_Thread(Attempt attempt, Report report);
    ~CUpData_Thread();  // cancels; never waits for an attempt in progress
    CUpData_Thread(const CUpData_Thread&) = delete;
    CUpData_Thread& operator=(const CUpData_Thread&) = delete;

    // Starts the series: tick count 0, a tick every periodMs link milliseconds.
    void StartTimer(int periodMs);
    // Stops the ticks; an attempt in progress ends on its own and still reports.
    void StopTimer();
    // Stops the ticks and drops the result of an attempt in progress, without waiting for it.
    void Cancel();
    bool TimerRunning() const;
    int Ticks() const;
    // An attempt is at work.
    bool AttemptRunning() const;

private:
    struct Shared;
    static void Run(const std::shared_ptr<Shared>& s);
    static void Tick(Shared& s);

    std::shared_ptr<Shared> s_;
    std::thread thread_;
};
