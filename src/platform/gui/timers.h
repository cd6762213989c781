#pragma once
// Window timers by numeric id. A control owns one WindowTimers and receives OnTimer(id) through
// the callback it gives. Normally Qt timers drive them; tests install a SteppedTimerClock and
// advance time by hand, so 50 ms and 200 ms behaviour needs no sleeping.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QObject;
class SteppedTimerClock;

class WindowTimers {
public:
    explicit WindowTimers(std::function<void(unsigned id)> onTimer);
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    // Starts or restarts timer id with the period; a period below 1 ms counts as 1 ms.
    void SetTimer(unsigned id, int periodMs);
    // False when timer id was not running.
    bool KillTimer(unsigned id);
    void KillAll();
    bool IsActive(unsigned id) const;

private:
    friend class SteppedTimerClock;
    struct Entry {
        int periodMs = 0;
        std::int64_t dueMs = 0;      // stepped clock only
        std::uint64_t order = 0;     // ties fire in the order the timers were set
        QObject* qtTimer = nullptr;  // Qt clock only
    };
    void Fire(unsigned id);

    std::function<void(unsigned)> onTimer_;
    std::map<unsigned, Entry> entries_;
    std::unique_ptr<QObject> owner_;  // parent of the Qt timers, on the creating thread
    SteppedTimerClock* clock_ = nullptr;  // the clock the running entries are registered with
};

// A manual clock for tests: while installed, timers set afterwards are driven only by Advance.
class SteppedTimerClock {
public:
    SteppedTimerClock();   // installs itself
    ~SteppedTimerClock();  // uninstalls (timers still registered stop firing)
    // Moves time forward, firing every due timer in time order (a periodic timer as often as it
    // falls due). Handlers run on the calling thread and may set or kill timers.
    void Advance(int ms);
    std::int64_t NowMs() const { return now_; }

private:
    friend class WindowTimers;
    void Register(WindowTimers* timers);
    void Unregister(WindowTimers* timers);
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::map<WindowTimers*, int> users_;
};
