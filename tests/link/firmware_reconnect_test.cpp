// The firmware dialog's reconnect series: up to 20 retries 500 ms apart, then a final attempt;
// leaving the dialog waits for an attempt in progress and keeps it from starting the worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "link/firmware_reconnect.h"
#include "link/link_clock.h"

using namespace std::chrono_literals;

namespace {

struct Series {
    std::mutex m;
    std::condition_variable cv;
    std::vector<bool> attempts;  // the retry argument of each attempt
    std::vector<bool> reports;
    bool WaitReports(std::size_t n)
    {
        std::unique_lock l(m);
        return cv.wait_for(l, 5s, [&] { return reports.size() >= n; });
    }
};

}  // namespace

TEST(FirmwareReconnect, SucceedsWhenTheDeviceComesBack)
{
    ScaledLinkClock fast(100.0);
    SetLinkClock(&fast);
    Series s;
    CUpData_Thread t(
        [&](bool retry, const std::atomic<bool>&) {
            std::lock_guard l(s.m);
            s.attempts.push_back(retry);
            return s.attempts.size() == 7;  // the device is back 3 s later
        },
        [&](bool result) {
            std::lock_guard l(s.m);
            s.reports.push_back(result);
            s.cv.notify_all();
        });
    t.StartTimer(500);
    ASSERT_TRUE(s.WaitReports(1));
    EXPECT_EQ(s.reports, std::vector<bool>{true});
    EXPECT_EQ(s.attempts, std::vector<bool>(7, true));
    EXPECT_FALSE(t.TimerRunning());
    SetLinkClock(nullptr);
}

TEST(FirmwareReconnect, GivesUpAfterTwentyRetriesAndAFinalAttempt)
{
    ScaledLinkClock fast(100.0);
    SetLinkClock(&fast);
    Series s;
    const auto start = fast.NowMs();
    std::int64_t finalAt = 0;
    CUpData_Thread t(
        [&](bool retry, const std::atomic<bool>&) {
            std::lock_guard l(s.m);
            s.attempts.push_back(retry);
            if (!retry) finalAt = fast.NowMs() - start;
            return false;
        },
        [&](bool result) {
            std::lock_guard l(s.m);
            s.reports.push_back(result);
            s.cv.notify_all();
        });
    t.StartTimer(500);
    ASSERT_TRUE(s.WaitReports(1));
    std::this_thread::sleep_for(30ms);  // no further attempt follows
    std::lock_guard l(s.m);
    ASSERT_EQ(s.attempts.size(), 21u);
    EXPECT_EQ(std::count(s.attempts.begin(), s.attempts.end(), true), 20);
    EXPECT_FALSE(s.attempts.back());
    EXPECT_EQ(s.reports, std::vector<bool>{false});
    EXPECT_GE(finalAt, 10500);
    SetLinkClock(nullptr);
}

TEST(FirmwareReconnect, LeavingWaitsForTheAttemptInProgress)
{
    std::atomic<bool> inAttempt{false}, sawCancel{false}, startedWorker{false};
    std::atomic<int> reports{0};
    CUpData_Thread t(
        [&](bool, const std::atomic<bool>& cancel) {
            inAttempt = true;
            std::this_thread::sleep_for(100ms);  // a slow device open or ping
            sawCancel = cancel.load();
            if (!cancel) startedWorker = true;
            inAttempt = false;
            return true;
        },
        [&](bool) { ++reports; });
    t.StartTimer(10);
    while (!inAttempt) std::this_thread::sleep_for(1ms);
    t.Cancel();
    EXPECT_FALSE(inAttempt.load());  // the attempt ended before Cancel returned
    EXPECT_TRUE(sawCancel.load());
    EXPECT_FALSE(startedWorker.load());
    EXPECT_EQ(reports.load(), 0);  // nothing is reported to a dialog that is closing
}
