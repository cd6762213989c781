// The network link's subnet test, receive results and reachability step (on a stepped link clock).
#include <gtest/gtest.h>

#include <chrono>

#include "core/reset_all.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "link/net_socket.h"
#include "protocol/worker_messages.h"
#include "support/link_fakes.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

namespace {

struct SubnetCase {
    std::vector<NetAdapter> adapters;
    const char* device;
    bool expected;
};

TEST(SubnetTest, OctetsUnderAFullMaskMustMatch)
{
    const SubnetCase cases[] = {
        {{{"10.10.100.150", "255.255.255.0"}}, "10.10.100.254", true},
        {{{"10.10.100.150", "255.255.0.0"}}, "10.10.5.1", true},
        {{{"192.168.1.20", "255.255.255.0"}}, "10.10.100.254", false},
        {{{"10.10.100.150", "0.0.0.0"}}, "10.10.100.254", false},
        {{{"", ""}, {"10.10.100.7", "255.255.255.0"}}, "10.10.100.254", true},
        {{{"10.10.100.150", "255.255.254.0"}}, "10.10.7.254", true},
        {{{"10.10.100.150", "255.255.255.0"}}, "10.10.100", false},
        {{}, "10.10.100.254", false},
    };
    // Each case builds its own adapters, pinger, socket and link, so nothing carries from one case
    // to the next except DeviceIpAddress.
    for (const auto& c : cases) {
        FakeAdapters adapters;
        adapters.Set(c.adapters);
        FakePinger pinger;
        // Every call fails; here only the adapter list and the device address decide the answer.
        class NoSocket : public StreamSocket {
            IoStatus Open(const std::string&, std::uint16_t, int, int, int) override { return IoStatus::Failed; }
            bool IsOpen() override { return false; }
            void Close() override {}
            IoStatus SetReceiveTimeout(int) override { return IoStatus::Failed; }
            IoStatus Send(const std::uint8_t*, std::size_t) override { return IoStatus::Failed; }
            IoStatus Receive(std::uint8_t*, std::size_t, std::size_t&) override { return IoStatus::Failed; }
        } socket;
        CNet_Socket net(socket, adapters, pinger);
        // DeviceIpAddress is shared state, so each case sets it and the default is put back after
        // the loop.
        DeviceIpAddress.Set(c.device);
        EXPECT_EQ(net.IsDeviceInSubnet(), c.expected) << c.device;
    }
    DeviceIpAddress.Set(DefaultDeviceIpAddress);
}

// Receive hands back whatever status next holds, and only on Ok does it fill the buffer, with
// min(capacity, 500) bytes of 0x5A; the caller's buffer size therefore sets the count up to 500.
class ScriptedSocket : public StreamSocket {
public:
    IoStatus Open(const std::string&, std::uint16_t, int, int, int) override { return IoStatus::Ok; }
    bool IsOpen() override { return true; }
    void Close() override {}
    IoStatus SetReceiveTimeout(int) override { return IoStatus::Ok; }
    IoStatus Send(const std::uint8_t*, std::size_t) override { return IoStatus::Ok; }
    IoStatus Receive(std::uint8_t* buffer, std::size_t capacity, std::size_t& received) override
    {
        received = 0;
        if (next == IoStatus::Ok) {
            received = std::min<std::size_t>(capacity, 500);
            for (std::size_t i = 0; i < received; ++i) buffer[i] = 0x5A;
        }
        return next;
    }
    IoStatus next = IoStatus::Ok;
};

TEST(NetReceiveTest, ResultsMapToTheLinkCodes)
{
    struct Case {
        IoStatus status;
        int answer;
        int count;
    };
    // Ok passes the byte count through and Closed gives 0 with count 0. TimedOut, WouldBlock,
    // Aborted and Reset become their Net codes with count -1. Failed also answers 0 but leaves
    // count at -1, which tells it apart from Closed.
    const Case cases[] = {
        {IoStatus::Ok, 400, 400},          {IoStatus::Closed, 0, 0},
        {IoStatus::TimedOut, NetTimedOut, -1}, {IoStatus::WouldBlock, NetWouldBlock, -1},
        {IoStatus::Aborted, NetAborted, -1},   {IoStatus::Reset, NetReset, -1},
        {IoStatus::Failed, 0, -1},
    };
    ScriptedSocket socket;
    FakeAdapters adapters;
    FakePinger pinger;
    CNet_Socket net(socket, adapters, pinger);
    for (const auto& c : cases) {
        socket.next = c.status;
        // Starting at 7, a value no case expects, shows that Receive wrote count in every case.
        int count = 7;
        EXPECT_EQ(net.Receive(count), c.answer);
        EXPECT_EQ(count, c.count);
    }
    socket.next = IoStatus::Ok;
    int count = 0;
    // The socket would give up to 500 bytes here, so the 16 comes from ReceiveSmall's own cap.
    EXPECT_EQ(net.ReceiveSmall(count), 16);  // never more than the firmware step's 16 bytes
}

class PingStepTest : public ::testing::Test {
protected:
    // ResetAll clears the shared link state left by earlier tests, and the loopback address sits
    // inside the loopback adapter entry restored at 553.
    void SetUp() override
    {
        ResetAll();
        DeviceIpAddress.Set("127.0.0.1");
    }
    void TearDown() override
    {
        // Stops the ping timer and waits for its step before the link, socket and pinger it uses
        // are destroyed.
        net.StopPing(0);
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
    }
    SteppedLinkClock clock;
    RecordingViewPort port;
    ScriptedSocket socket;
    FakeAdapters adapters;
    FakePinger pinger;
    CNet_Socket net{socket, adapters, pinger};
    std::atomic<bool> run{true};
};

TEST_F(PingStepTest, ReachableIsPostedOnceAndNotPingedAgain)
{
    // The second step finds the reachable flag already set, so the ping count stays at one and
    // nothing more is posted.
    EXPECT_TRUE(net.PingStep(run));
    EXPECT_TRUE(net.PingStep(run));
    EXPECT_EQ(pinger.pings.load(), 1);
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 1);
    // The address leaves every local subnet: cleared without a ping; back again: posted again.
    adapters.Set({{"192.168.1.20", "255.255.255.0"}});
    // Outside every subnet the flag is cleared without a ping; the ping count stays at 1 until the
    // subnet returns at 554.
    EXPECT_FALSE(net.PingStep(run));
    EXPECT_FALSE(net.IsReachable());
    adapters.Set({{"127.0.0.1", "255.0.0.0"}});
    EXPECT_TRUE(net.PingStep(run));
    EXPECT_EQ(pinger.pings.load(), 2);
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 2);
}

// The view answers WM_NET_REACHABLE with a connect, which needs the reachable flag: the flag is set
// by the time the message goes out, however soon the view handles it.
TEST_F(PingStepTest, TheFlagIsSetBeforeTheViewHearsOfIt)
{
    struct Watch : RecordingViewPort {
        CNet_Socket* net = nullptr;
        int posts = 0;
        bool flagAtPost = false;
        // Reads the flag at the moment of the post, before the message reaches the recording port.
        void PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override
        {
            if (msg == WM_NET_REACHABLE) {
                ++posts;
                flagAtPost = net->IsReachable();
            }
            RecordingViewPort::PostToView(msg, wParam, lParam);
        }
    } watch;
    watch.net = &net;
    SetMainViewPort(&watch);
    EXPECT_TRUE(net.PingStep(run));
    // The recording port is put back before the checks, so the later steps and the fixture's
    // teardown post to it again.
    SetMainViewPort(&port);
    EXPECT_EQ(watch.posts, 1);
    EXPECT_TRUE(watch.flagAtPost);
}

TEST_F(PingStepTest, NoAnswerLeavesTheDeviceUnreachable)
{
    pinger.answer = false;
    EXPECT_FALSE(net.PingStep(run));
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 0);
    EXPECT_FALSE(net.Connect());  // a connect needs the reachable flag
}

TEST_F(PingStepTest, AfterAnUpdateTheFirstAnswerWaits)
{
    // One pending update pause: the step waits PostUpdateWaitMs, then its usual StepWaitMs, and
    // clears the pause to 0 so later steps skip it.
    PostUpdatePause = 1;
    const std::int64_t start = clock.NowMs();
    EXPECT_TRUE(net.PingStep(run));
    // The wait after the update, then the step's own wait.
    EXPECT_EQ(clock.NowMs() - start, CNet_Socket::PostUpdateWaitMs + CNet_Socket::StepWaitMs);
    EXPECT_EQ(PostUpdatePause.load(), 0);
    EXPECT_EQ(port.CountPosted(WM_NET_REACHABLE), 1);
}

TEST_F(PingStepTest, TimerRunsStepsAndStopWaitsForTheRunningOne)
{
    net.StartPing();
    ASSERT_TRUE(port.WaitForPosted(WM_NET_REACHABLE, 2s));
    // StopPing(1) waits until the running step ends, so afterwards the ping thread is neither busy
    // nor running.
    net.StopPing(1);
    EXPECT_FALSE(net.PingThread().IsBusy());
    EXPECT_FALSE(net.PingThread().IsRunning());
    const int pings = pinger.pings.load();
    // With the flag cleared, any step that still ran would ping again and show up in the count.
    net.SetReachable(false);
    LinkSleep(10 * CNet_Socket::StepWaitMs);
    EXPECT_EQ(pinger.pings.load(), pings);  // stopped: no further steps
    net.StartPing();
    // Just past the first tick (waits that end at the same moment run in any order): one step, which
    // has pinged and now waits.
    LinkSleep(CNet_Socket::PingPeriodMs + 1);
    EXPECT_EQ(pinger.pings.load(), pings + 1);
}

TEST_F(PingStepTest, AnAddressThatCannotBeACommandArgumentIsNotPinged)
{
    // A 100-character address and an empty address are both refused before the pinger is called,
    // so the ping count stays at zero.
    DeviceIpAddress.Set(std::string(100, '1'));
    EXPECT_FALSE(net.Ping());
    DeviceIpAddress.Set("");
    EXPECT_FALSE(net.Ping());
    EXPECT_EQ(pinger.pings.load(), 0);
}

}  // namespace
