#pragma once
// What a held arrow of the numeric spin does over time, apart from the widget:
//   - a step at the press, another after 500 ms, then one every 100 ms; the step is 1 for the
//     first 2 s of holding, 2 until 5 s, 4 after that;
//   - the value's owner hears of a change at most once per 400 ms while the arrow is held (timer
//     550), and once more at the release when the value moved since;
//   - while the pointer is off the pressed arrow the repeat pauses (the hold goes on);
//   - a release, however it comes (button up, the spin hidden or disabled), ends everything.
// Timers run on WindowTimers, so tests drive the whole schedule with a stepped clock.
#include <functional>

#include "platform/gui/timers.h"

class SpinHold {
public:
    static constexpr unsigned NotifyTimerId = 550;
    static constexpr int NotifyIntervalMs = 400;
    static constexpr unsigned RepeatTimerId = 551;
    static constexpr int FirstRepeatMs = 500;
    static constexpr int RepeatMs = 100;
    static constexpr int DoubleAfterMs = 2000;
    static constexpr int QuadrupleAfterMs = 5000;

    struct Actions {
        std::function<void(int delta)> step;  // one step; the receiver marks a change with MarkChanged
        std::function<void()> notify;         // tell the owner about the changed value
    };

    explicit SpinHold(Actions actions);
    SpinHold(const SpinHold&) = delete;
    SpinHold& operator=(const SpinHold&) = delete;

    // direction +1 or -1. Steps at once; a press while held restarts the hold.
    void Press(int direction);
    void Release();
    void SetPointerOnArrow(bool on) { onArrow_ = on; }

    bool IsHeld() const { return held_; }
    int Direction() const { return direction_; }
    void MarkChanged() { changed_ = true; }
    bool IsChanged() const { return changed_; }
    // The step size after the hold lasted elapsedMs.
    static int StepSize(int elapsedMs);

private:
    void OnTimer(unsigned id);
    void NotifyIfChanged();

    Actions actions_;
    bool held_ = false;
    bool changed_ = false;
    bool onArrow_ = true;
    int direction_ = 0;
    int elapsedMs_ = 0;
    WindowTimers timers_;
};
