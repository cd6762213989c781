/*
 * Turns a held arrow into timed steps. Press steps at once and starts the notify and repeat
 * timers. OnTimer turns their ticks into growing steps and owner notices. Release stops both
 * timers and sends a last notice. The step action reports a value change back through MarkChanged.
 */
#include "controls/spin_hold.h"

SpinHold::SpinHold(Actions actions)
    : actions_(std::move(actions)), timers_([this](unsigned id) { OnTimer(id); }) {}

int SpinHold::StepSize(int elapsedMs) {
    if (elapsedMs >= QuadrupleAfterMs) return 4;
    if (elapsedMs >= DoubleAfterMs) return 2;
    return 1;
}

void SpinHold::Press(int direction) {
    direction_ = direction < 0 ? -1 : 1;
    held_ = true;
    onArrow_ = true;
    elapsedMs_ = 0;
    timers_.SetTimer(NotifyTimerId, NotifyIntervalMs);
    timers_.SetTimer(RepeatTimerId, FirstRepeatMs);
    if (actions_.step) actions_.step(direction_);
}

void SpinHold::Release() {
    if (!held_) return;
    held_ = false;
    timers_.KillTimer(NotifyTimerId);
    timers_.KillTimer(RepeatTimerId);
    NotifyIfChanged();
}

void SpinHold::NotifyIfChanged() {
    if (!changed_) return;
    changed_ = false;
    if (actions_.notify) actions_.notify();
}

void SpinHold::OnTimer(unsigned id) {
    if (!held_) {
        timers_.KillAll();
        return;
    }
    if (id == NotifyTimerId) {
        NotifyIfChanged();
        return;
    }
    if (id != RepeatTimerId) return;
    // The first tick comes 500 ms after the press and switches the timer to 100 ms. elapsedMs_
    // keeps counting while the pointer is off the arrow, so at 2000 the step becomes 2 even if it
    // was paused.
    if (elapsedMs_ == 0) {
        elapsedMs_ = FirstRepeatMs;
        timers_.SetTimer(RepeatTimerId, RepeatMs);
    } else if (elapsedMs_ < QuadrupleAfterMs) {
        elapsedMs_ += RepeatMs;  // beyond that the step stays 4
    }
    if (onArrow_ && actions_.step) actions_.step(direction_ * StepSize(elapsedMs_));
}
