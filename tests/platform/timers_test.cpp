// Window timers by id on a stepped clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// The handler passed to WindowTimers gets only the id; these tests record the stepped clock's time
// beside it.
class TimersTest : public ::testing::Test, public WithControlsApp {};

TEST_F(TimersTest, TimersFireByIdInTimeOrderOnTheSteppedClock) {
    SteppedTimerClock clock;
    std::vector<std::pair<std::int64_t, unsigned>> fired;
    WindowTimers timers([&](unsigned id) { fired.push_back({clock.NowMs(), id}); });
    timers.SetTimer(5, 50);
    timers.SetTimer(3, 180);
    clock.Advance(49);
    EXPECT_TRUE(fired.empty());
    clock.Advance(151);
    // The clock moves 49 + 151 = 200 ms in all, so timer 5 (period 50) is due at 50, 100, 150 and
    // 200 and timer 3 (period 180) at 180; one Advance fires every due tick in time order.
    const std::vector<std::pair<std::int64_t, unsigned>> expected = {{50, 5}, {100, 5}, {150, 5}, {180, 3}, {200, 5}};
    EXPECT_EQ(fired, expected);
}

TEST_F(TimersTest, KillStopsATimerAndAHandlerMayKillItsOwnTimer) {
    SteppedTimerClock clock;
    int count = 0;
    WindowTimers* self = nullptr;
    WindowTimers timers([&](unsigned id) {
        ++count;
        // After the first fire at 200 ms no later tick happens, so advancing 1000 ms counts one
        // call, not five.
        self->KillTimer(id);  // a one-shot, like the button's click timer
    });
    self = &timers;
    timers.SetTimer(501, 200);
    EXPECT_TRUE(timers.IsActive(501));
    clock.Advance(1000);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timers.IsActive(501));
    // KillTimer reports false for an id with no active timer.
    EXPECT_FALSE(timers.KillTimer(501));
}

TEST_F(TimersTest, SettingATimerAgainRestartsItsPeriod) {
    SteppedTimerClock clock;
    int count = 0;
    WindowTimers timers([&](unsigned) { ++count; });
    timers.SetTimer(1, 100);
    clock.Advance(90);
    // Setting id 1 again at 90 ms restarts from there: nothing by 180, one fire at 190.
    timers.SetTimer(1, 100);
    clock.Advance(90);
    EXPECT_EQ(count, 0);
    clock.Advance(10);
    EXPECT_EQ(count, 1);
}

TEST_F(TimersTest, DestroyedTimersNeverFire) {
    SteppedTimerClock clock;
    int count = 0;
    {
        WindowTimers timers([&](unsigned) { ++count; });
        timers.SetTimer(1, 10);
    }
    clock.Advance(100);
    EXPECT_EQ(count, 0);
}

TEST_F(TimersTest, WithoutASteppedClockQtTimersDriveThem) {
    int count = 0;
    WindowTimers timers([&](unsigned) { ++count; });
    timers.SetTimer(2, 5);
    QElapsedTimer t;
    t.start();
    // Waits for two ticks; the limit only keeps a broken build from hanging.
    while (count < 2 && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GE(count, 2);
    timers.KillTimer(2);
}

}  // namespace
