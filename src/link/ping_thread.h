#pragma once
// The reachability thread: runs the network socket's reachability step on every tick of a 500 ms
// timer while the timer runs. Steps never overlap; a stop waits for the step in progress, which
// checks the run flag between its phases and so ends after the current one.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CNet_Socket;

class CPing_Net_Thread {
public:
    CPing_Net_Thread();   // starts the thread, idle until StartTimer
    ~CPing_Net_Thread();  // stops a running timer and ends the thread
    CPing_Net_Thread(const CPing_Net_Thread&) = delete;
    CPing_Net_Thread& operator=(const CPing_Net_Thread&) = delete;

    void SetStepTarget(CNet_Socket* target);
    // Sets the run flag and starts a timer of periodMs; the new timer becomes the current one
    // (ticks of an earlier one run no step). Answers the new timer's id (never 0).
    unsigned StartTimer(int periodMs);
    // Clears the run flag, stops the current timer and waits until no step runs.
    void StopTimer();
    // Stops the timer and ends the thread (the WM_QUIT of the original); idempotent.
    void Quit();

    bool IsRunning() const { return runFlag_.load(); }
    bool IsBusy() const { return busy_.load(); }
    unsigned TimerId() const { return timerId_.load(); }
    bool HasEnded() const { return ended_.load(); }

    // Waits up to ms link milliseconds or until runFlag (normally this thread's run flag) clears
    // or the thread quits; false when cut short.
    bool WaitWhileRunning(const std::atomic<bool>& runFlag, std::int64_t ms);
    const std::atomic<bool>& RunFlag() const { return runFlag_; }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<CNet_Socket*> target_{nullptr};
    std::atomic<bool> runFlag_{false};
    std::atomic<bool> busy_{false};
    std::atomic<unsigned> timerId_{0};
    std::atomic<bool> ended_{false};
    unsigned lastId_ = 0;
    int periodMs_ = 500;
    std::int64_t nextTickMs_ = 0;
    bool quit_ = false;
    std::thread thread_;
};
