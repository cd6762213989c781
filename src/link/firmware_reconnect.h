#pragma once
// The firmware dialog's reconnect thread: after a failed first attempt to reach the device it
// tries again every 500 ms, up to 20 times, then makes one final attempt (about 10.5 s after the
// start) and reports the result to the dialog. Runs on its own thread with the link clock, so
// tests can run the series fast. Leaving the dialog cancels it and waits for an attempt in
// progress, so that no attempt outlives the dialog or starts the worker after it closed.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CUpData_Thread {
public:
    static constexpr int RetryCount = 20;
    // One attempt (RetryFirmwareConnect): retry false for the final one; answers success. The
    // flag is set while the series is being cancelled; the attempt must not start the worker then.
    using Attempt = std::function<bool(bool retry, const std::atomic<bool>& cancel)>;
    // Reports the end of the series to the dialog (WM_UPDATE_RECONNECT_RESULT, lParam = result).
    using Report = std::function<void(bool result)>;

    CUpData_Thread(Attempt attempt, Report report);
    ~CUpData_Thread();  // cancels and ends the thread
    CUpData_Thread(const CUpData_Thread&) = delete;
    CUpData_Thread& operator=(const CUpData_Thread&) = delete;

    // Starts the series: tick count 0, a tick every periodMs link milliseconds.
    void StartTimer(int periodMs);
    // Stops the ticks; an attempt in progress finishes first.
    void StopTimer();
    // Stops the ticks, tells an attempt in progress to leave the worker alone, waits for it.
    void Cancel();
    bool TimerRunning() const;
    int Ticks() const;

private:
    void Run();
    void Tick();

    Attempt attempt_;
    Report report_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::thread thread_;
    bool quit_ = false;
    bool timerRunning_ = false;
    bool busy_ = false;
    int periodMs_ = 500;
    int ticks_ = 0;
    unsigned generation_ = 0;  // a restart begins a fresh wait
    std::atomic<bool> cancel_{false};
};
