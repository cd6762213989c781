// The reachability thread: its timer, how a stop meets a step in progress, and its end.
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

// A ping that lasts until the test lets it answer.
class GatedPinger : public Pinger {
public:
    bool Ping(const std::string&, int) override
    {
        std::unique_lock lock(mutex);
        ++entered;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
        return answer;
    }
    bool WaitEntered(int n)
    {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, 5s, [&] { return entered >= n; });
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
    bool answer = true;
};

class PingThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        SetLinkClock(&clock);
        DeviceIpAddress.Set("127.0.0.1");
    }
    void TearDown() override
    {
        gated.Open();
        SetLinkClock(nullptr);
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        ResetAll();
    }
    ScaledLinkClock clock{20.0};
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
    auto stop = std::async(std::launch::async, [&] { net.StopPing(1); });
    EXPECT_EQ(stop.wait_for(50ms), std::future_status::timeout);  // the ping is still running
    EXPECT_TRUE(net.PingThread().IsBusy());
    gated.Open();
    ASSERT_EQ(stop.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(net.PingThread().IsBusy());
    // The answer came after the stop: neither posted nor kept.
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 0);
    EXPECT_FALSE(net.IsReachable());
    net.StopPing(0);
}

TEST_F(PingThreadTest, StopCutsThePostUpdateWaitShort)
{
    SetLinkClock(nullptr);  // real time: the 5 s wait must not hold the stop
    PostUpdatePause = 1;
    CNet_Socket net(socket, adapters, gated);
    net.StartPing();
    ASSERT_TRUE(gated.WaitEntered(1));
    gated.Open();
    std::this_thread::sleep_for(30ms);  // inside the wait after the answer
    const auto start = std::chrono::steady_clock::now();
    net.StopPing(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 0);
    EXPECT_EQ(PostUpdatePause.load(), 1);  // still owed to the next answer
    EXPECT_TRUE(net.PingThread().HasEnded());
}

TEST_F(PingThreadTest, StepsFollowEachOtherWithoutPilingUp)
{
    // A device in the subnet that never answers: one ping per step, one step per 1000 ms at most
    // although the timer ticks every 500 ms.
    pinger.answer = false;
    CNet_Socket net(socket, adapters, pinger);
    const std::int64_t start = clock.NowMs();
    net.StartPing();
    std::this_thread::sleep_for(300ms);
    net.StopPing(1);
    const std::int64_t elapsed = clock.NowMs() - start;
    const int pings = pinger.pings.load();
    EXPECT_GE(pings, 2);
    EXPECT_LE(pings, elapsed / CNet_Socket::StepWaitMs + 1);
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
