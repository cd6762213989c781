// The firmware dialog's reconnect series: up to 20 retries 500 ms apart, then a final attempt;
// leaving the dialog waits for an attempt in progress and keeps it from starting the worker. The
// series runs on a stepped link clock, so each attempt comes at its exact link time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "link/firmware_reconnect.h"
#include "link/link_clock.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

namespace {

struct Series {
    std::mutex m;
    std::condition_variable cv;
    std::vector<bool> attempts;         // the retry argument of each attempt
    std::vector<std::int64_t> times;    // link time of each attempt
    std::vector<bool> reports;
    bool WaitReports(std::size_t n)
    {
        std::unique_lock l(m);
        return LinkWaitFor(cv, l, 60000, [&] { return reports.size() >= n; });
    }
    CUpData_Thread::Attempt Attempt(std::function<bool(std::size_t)> answer)
    {
        return [this, answer](bool retry, const std::atomic<bool>&) {
            std::lock_guard l(m);
            attempts.push_back(retry);
            times.push_back(LinkTime().NowMs());
            return answer(attempts.size());
        };
    }
    CUpData_Thread::Report Report()
    {
        return [this](bool result) {
            std::lock_guard l(m);
            reports.push_back(result);
            cv.notify_all();
        };
    }
};

std::vector<std::int64_t> Every500(std::size_t n)
{
    std::vector<std::int64_t> t;
    for (std::size_t i = 1; i <= n; ++i) t.push_back(static_cast<std::int64_t>(500 * i));
    return t;
}

}  // namespace

TEST(FirmwareReconnect, SucceedsWhenTheDeviceComesBack)
{
    SteppedLinkClock clock;
    Series s;
    CUpData_Thread t(s.Attempt([](std::size_t n) { return n == 7; }), s.Report());  // back 3.5 s later
    t.StartTimer(500);
    ASSERT_TRUE(s.WaitReports(1));
    std::lock_guard l(s.m);
    EXPECT_EQ(s.reports, std::vector<bool>{true});
    EXPECT_EQ(s.attempts, std::vector<bool>(7, true));
    EXPECT_EQ(s.times, Every500(7));
    EXPECT_FALSE(t.TimerRunning());
}

TEST(FirmwareReconnect, GivesUpAfterTwentyRetriesAndAFinalAttempt)
{
    SteppedLinkClock clock;
    Series s;
    CUpData_Thread t(s.Attempt([](std::size_t) { return false; }), s.Report());
    t.StartTimer(500);
    ASSERT_TRUE(s.WaitReports(1));
    LinkSleep(10 * 500);  // no further attempt follows
    std::lock_guard l(s.m);
    ASSERT_EQ(s.attempts.size(), 21u);
    EXPECT_EQ(std::count(s.attempts.begin(), s.attempts.end(), true), 20);
    EXPECT_FALSE(s.attempts.back());
    EXPECT_EQ(s.reports, std::vector<bool>{false});
    EXPECT_EQ(s.times, Every500(21));  // the final attempt 10.5 s after the start
}

TEST(FirmwareReconnect, LeavingWaitsForTheAttemptInProgress)
{
    SteppedLinkClock clock;
    std::mutex m;
    std::condition_variable cv;
    bool inAttempt = false, sawCancel = false, startedWorker = false;
    std::atomic<int> reports{0};
    CUpData_Thread t(
        [&](bool, const std::atomic<bool>& cancel) {
            {
                std::lock_guard l(m);
                inAttempt = true;
                cv.notify_all();
            }
            LinkSleep(100);  // a slow device open or ping
            std::lock_guard l(m);
            sawCancel = cancel.load();
            if (!cancel) startedWorker = true;
            inAttempt = false;
            return true;
        },
        [&](bool) { ++reports; });
    t.StartTimer(10);
    {
        std::unique_lock l(m);
        ASSERT_TRUE(LinkWaitFor(cv, l, 1000, [&] { return inAttempt; }));
    }
    const std::int64_t cancelAt = LinkTime().NowMs();
    t.Cancel();
    std::lock_guard l(m);
    EXPECT_FALSE(inAttempt);  // the attempt ended before Cancel returned
    EXPECT_EQ(LinkTime().NowMs() - cancelAt, 100);
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(startedWorker);
    EXPECT_EQ(reports.load(), 0);  // nothing is reported to a dialog that is closing
}
