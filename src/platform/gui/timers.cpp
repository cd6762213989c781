/*
 * Gives a control timers by id that report through its callback, driven either by Qt or by a
 * SteppedTimerClock. SetTimer picks the driver when each timer is set. With a clock installed, the
 * entry gets a due time and a set order, and its owner registers with the clock; the clock's
 * Advance scans all registered owners for the earliest due entry. Otherwise a precise QTimer
 * parented to owner_ calls Fire. KillTimer undoes whichever path was taken.
 */
#include "platform/gui/timers.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {
SteppedTimerClock* installedClock = nullptr;
}

WindowTimers::WindowTimers(std::function<void(unsigned)> onTimer)
    : onTimer_(std::move(onTimer)), owner_(std::make_unique<QObject>()) {}

WindowTimers::~WindowTimers() { KillAll(); }

void WindowTimers::SetTimer(unsigned id, int periodMs) {
    periodMs = std::max(1, periodMs);
    KillTimer(id);
    Entry entry;
    entry.periodMs = periodMs;
    if (installedClock) {
        // Entries on an older clock would be stepped by nobody, so every entry of this object is
        // killed, Qt-driven ones too, leaving clock_ naming one clock.
        if (clock_ && clock_ != installedClock) KillAll();
        clock_ = installedClock;
        entry.dueMs = clock_->now_ + periodMs;
        entry.order = clock_->nextOrder_++;
        // Counted once per entry: the clock forgets this object only after Unregister has run once
        // for each stepped entry.
        clock_->Register(this);
    } else {
        auto* timer = new QTimer(owner_.get());
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, owner_.get(), [this, id] { Fire(id); });
        timer->start(periodMs);
        entry.qtTimer = timer;
    }
    entries_[id] = entry;
}

bool WindowTimers::KillTimer(unsigned id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    if (auto* timer = static_cast<QTimer*>(it->second.qtTimer)) {
        // The handler may kill its own timer while the timer is still signalling.
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    } else if (clock_) {
        clock_->Unregister(this);
    }
    entries_.erase(it);
    return true;
}

void WindowTimers::KillAll() {
    while (!entries_.empty()) KillTimer(entries_.begin()->first);
}

bool WindowTimers::IsActive(unsigned id) const { return entries_.count(id) != 0; }

void WindowTimers::Fire(unsigned id) {
    if (onTimer_) onTimer_(id);
}

SteppedTimerClock::SteppedTimerClock() { installedClock = this; }

SteppedTimerClock::~SteppedTimerClock() {
    if (installedClock == this) installedClock = nullptr;
    for (auto& [timers, count] : users_) {
        (void)count;
        timers->clock_ = nullptr;
        // Entries stay but never fire again; their owner may still kill them.
    }
}

void SteppedTimerClock::Register(WindowTimers* timers) { ++users_[timers]; }

void SteppedTimerClock::Unregister(WindowTimers* timers) {
    auto it = users_.find(timers);
    if (it != users_.end() && --it->second <= 0) users_.erase(it);
}

void SteppedTimerClock::Advance(int ms) {
    // A negative step counts as 0. Example: a 50 ms timer set at 0 is due at 50; Advance(120)
    // fires it at 50 and 100, leaves NowMs at 120 and the next due time at 150.
    const std::int64_t end = now_ + std::max(0, ms);
    for (;;) {
        // The earliest due timer (ties: the one set first); handlers may change the set.
        WindowTimers* owner = nullptr;
        unsigned id = 0;
        std::int64_t due = std::numeric_limits<std::int64_t>::max();
        std::uint64_t order = 0;
        for (auto& [timers, count] : users_) {
            (void)count;
            for (auto& [entryId, entry] : timers->entries_) {
                // Timers set before the clock was installed keep their QTimer and are not stepped
                // here.
                if (entry.qtTimer) continue;
                if (entry.dueMs < due || (entry.dueMs == due && entry.order < order)) {
                    owner = timers;
                    id = entryId;
                    due = entry.dueMs;
                    order = entry.order;
                }
            }
        }
        if (!owner || due > end) break;
        now_ = due;
        // The entry is rescheduled before Fire, so a handler that kills or resets it keeps its own
        // change; the next round rescans everything.
        WindowTimers::Entry& entry = owner->entries_[id];
        entry.dueMs += entry.periodMs;
        entry.order = nextOrder_++;
        owner->Fire(id);
    }
    now_ = end;
}
