// The reachability thread: its timer, how a stop meets a step in progress, and its end. The thread
// runs on a stepped link clock: its ticks and waits come at their exact link times.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "core/reset_all.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "link/net_socket.h"
#include "protocol/worker_messages.h"
#include "support/link_fakes.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

namespace {

class NoSocket : public StreamSocket {
    IoStatus Open(const std::string&, std::uint16_t, int, int, int) override { return IoStatus::Failed; }
    bool IsOpen() override { return false; }
    void Close() override {}
    IoStatus SetReceiveTimeout(int) override { return IoStatus::Failed; }
    IoStatus Send(const std::uint8_t*, std::size_t) override { return IoStatus::Failed; }
    IoStatus Receive(std::uint8_t*, std::size_t, std::size_t&) override { return IoStatus::Failed; }
};

// A ping that lasts until the test lets it answer. Events notes what happened, in order.
class GatedPinger : public Pinger {
public:
    bool Ping(const std::string&, int, std::stop_token) override
    {
        std::unique_lock lock(mutex);
        ++entered;
        cv.notify_all();
        LinkWait(cv, lock, [this] { return open; });
        events.push_back("answered");
        return answer;
    }
    bool WaitEntered(int n)
    {
        std::unique_lock lock(mutex);
        return LinkWaitFor(cv, lock, 5000, [&] { return entered >= n; });
    }
    void Note(const std::string& event)
    {
        std::lock_guard lock(mutex);
        events.push_back(event);
    }
    void Open()
    {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
    std::mutex mutex;
    std::condition_variable cv;
    int entered = 0;
    bool open = false;
    std::vector<std::string> events;
    bool answer = true;
};

class PingThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        DeviceIpAddress.Set("127.0.0.1");
    }
    void TearDown() override
    {
        gated.Open();
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        ResetAll();
    }
    SteppedLinkClock clock;
    RecordingViewPort port;
    NoSocket socket;
    FakeAdapters adapters;
    GatedPinger gated;
    FakePinger pinger;
};

TEST_F(PingThreadTest, StopDuringAPingReturnsAfterItAndSkipsTheRest)
{
    CNet_Socket net(socket, adapters, gated);
    net.StartPing();
    ASSERT_TRUE(gated.WaitEntered(1));
    auto stop = std::async(std::launch::async, [&] {
        net.StopPing(1);
        gated.Note("stopped");
    });
    // The stop has cleared the run flag and now waits for the step, whose ping still runs.
    while (net.PingThread().IsRunning()) LinkSleep(1);
    EXPECT_TRUE(net.PingThread().IsBusy());
    gated.Open();
    stop.get();
    EXPECT_EQ(gated.events, (std::vector<std::string>{"answered", "stopped"}));
    EXPECT_FALSE(net.PingThread().IsBusy());
    // The answer came after the stop: neither posted nor kept.
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 0);
    EXPECT_FALSE(net.IsReachable());
    net.StopPing(0);
}

TEST_F(PingThreadTest, StopCutsThePostUpdateWaitShort)
{
    PostUpdatePause = 1;
    CNet_Socket net(socket, adapters, gated);
    net.StartPing();
    ASSERT_TRUE(gated.WaitEntered(1));
    gated.Open();
    LinkSleep(100);  // the step is inside the 5 s wait after the answer
    const std::int64_t start = clock.NowMs();
    net.StopPing(0);
    EXPECT_EQ(clock.NowMs(), start);  // no link time passed: the stop did not wait the 5 s out
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 0);
    EXPECT_EQ(PostUpdatePause.load(), 1);  // still owed to the next answer
    EXPECT_TRUE(net.PingThread().HasEnded());
}

TEST_F(PingThreadTest, StepsFollowEachOtherWithoutPilingUp)
{
    // A device in the subnet that never answers: one ping per step, one step per 1000 ms although
    // the timer ticks every 500 ms. Ticks that fell due during a step collapse into one, which runs
    // as soon as the step ends: steps at 500, 1500, 2500, 3500 and 4500 ms.
    pinger.answer = false;
    CNet_Socket net(socket, adapters, pinger);
    net.StartPing();
    LinkSleep(5250);
    net.StopPing(1);
    EXPECT_EQ(pinger.pings.load(), 5);
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 0);
    net.StopPing(0);
}

TEST_F(PingThreadTest, ANewTimerReplacesTheRunningOne)
{
    CPing_Net_Thread thread;
    const unsigned first = thread.StartTimer(500);
    const unsigned second = thread.StartTimer(500);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(thread.TimerId(), second);
    thread.StopTimer();
    EXPECT_EQ(thread.TimerId(), 0u);
    EXPECT_FALSE(thread.IsRunning());
    thread.StopTimer();  // nothing runs: nothing to do
}

TEST_F(PingThreadTest, QuitEndsTheThreadForGood)
{
    CPing_Net_Thread thread;
    thread.StartTimer(500);
    thread.Quit();
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.StartTimer(500), 0u);
    thread.Quit();
}

}  // namespace
