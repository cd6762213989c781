// The firmware dialog's reconnect series: up to 20 retries 500 ms apart, then a final attempt;
// leaving the dialog does not wait for an attempt in progress, tells it to start nothing and drops
// its result; the link's shut-down joins it, and each test joins what it left. The
// series runs on a stepped link clock, so each attempt comes at its exact link time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "link/firmware_reconnect.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "support/link_rig.h"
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
    {
        CUpData_Thread t(s.Attempt([](std::size_t n) { return n == 7; }), s.Report());  // back 3.5 s later
        t.StartTimer(500);
        ASSERT_TRUE(s.WaitReports(1));
        EXPECT_FALSE(t.TimerRunning());
    }
    // The thread may still be closing the successful tick as the dialog goes, and is left: the
    // test joins what it left.
    JoinLeftLinkThreads();
    std::lock_guard l(s.m);
    EXPECT_EQ(s.reports, std::vector<bool>{true});
    EXPECT_EQ(s.attempts, std::vector<bool>(7, true));
    EXPECT_EQ(s.times, Every500(7));
}

TEST(FirmwareReconnect, GivesUpAfterTwentyRetriesAndAFinalAttempt)
{
    SteppedLinkClock clock;
    Series s;
    {
        CUpData_Thread t(s.Attempt([](std::size_t) { return false; }), s.Report());
        t.StartTimer(500);
        ASSERT_TRUE(s.WaitReports(1));
        LinkSleep(10 * 500);  // no further attempt follows
    }
    JoinLeftLinkThreads();
    std::lock_guard l(s.m);
    ASSERT_EQ(s.attempts.size(), 21u);
    EXPECT_EQ(std::count(s.attempts.begin(), s.attempts.end(), true), 20);
    EXPECT_FALSE(s.attempts.back());
    EXPECT_EQ(s.reports, std::vector<bool>{false});
    EXPECT_EQ(s.times, Every500(21));  // the final attempt 10.5 s after the start
}

TEST(FirmwareReconnect, LeavingDoesNotWaitForTheAttemptInProgressAndDropsItsResult)
{
    struct Case {
        const char* what;
        bool retry;  // the attempt in progress is a retry (else the final attempt)
    };
    for (const Case& c : {Case{"a retry", true}, Case{"the final attempt", false}}) {
        SCOPED_TRACE(c.what);
        SteppedLinkClock clock;
        std::mutex m;
        std::condition_variable cv;
        bool inAttempt = false, deviceAnswers = false, sawCancel = false, startedWorker = false;
        std::atomic<int> reports{0};
        auto thread = std::make_unique<CUpData_Thread>(
            [&](bool retry, const std::atomic<bool>& cancel) {
                std::unique_lock l(m);
                if (retry != c.retry) return false;  // the attempts before the one under test find nothing
                inAttempt = true;
                cv.notify_all();
                // A device open or a connect that waits for the device; the guard only ends a wait
                // that nothing else would end.
                LinkWaitFor(cv, l, 60000, [&] { return deviceAnswers; });
                sawCancel = cancel.load();
                if (!cancel) startedWorker = true;
                inAttempt = false;
                return true;
            },
            [&](bool) { ++reports; });
        thread->StartTimer(10);
        {
            std::unique_lock l(m);
            ASSERT_TRUE(LinkWaitFor(cv, l, 60000, [&] { return inAttempt; }));
        }
        thread->Cancel();
        thread.reset();
        {
            std::lock_guard l(m);
            EXPECT_TRUE(inAttempt);  // leaving came back while the attempt still waits
            deviceAnswers = true;
            cv.notify_all();
        }
        JoinLeftLinkThreads();
        std::lock_guard l(m);
        EXPECT_FALSE(inAttempt);
        EXPECT_TRUE(sawCancel);
        EXPECT_FALSE(startedWorker);
        EXPECT_EQ(reports.load(), 0);  // nothing reaches the dialog that has gone
    }
}

// The dialog goes while its attempt is on the way to the device, and the attempt then finds a link
// in use (the view's) where it expected the device it opened: it leaves that link alone, device,
// in-use mark and link type, and the link goes on.
TEST(FirmwareReconnect, ALeftAttemptNeverClosesALinkInUse)
{
    LinkRig rig;
    ASSERT_TRUE(rig.Connect(Wire::Hid));
    ASSERT_TRUE(rig.Settle());
    const std::string path = rig.hid.Path();
    // Held still, so that what the attempt does is seen before the worker could undo it.
    rig.worker.StopTransfer(StopMode::ThreadOnly);
    std::atomic<bool> cancel{false};
    rig.firmwareOps.beforeOpen = [&] { cancel = true; };
    EXPECT_FALSE(rig.firmware.RetryFirmwareConnect(true, &cancel));
    EXPECT_TRUE(rig.hidBus.IsOpen(path));
    EXPECT_FALSE(rig.devices.IsHidDeviceFree(path));
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_EQ(DeviceConnected.load(), 1);
    EXPECT_EQ(FirmwareMode.load(), 0);
    rig.worker.StartTransfer();
    ASSERT_TRUE(rig.Settle());
    EXPECT_TRUE(rig.DeviceDiffersFromModel().empty());
}
