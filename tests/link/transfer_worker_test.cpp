// The transfer worker against the simulated device, over the fake HID front end and over the WIFI
// module's connection, on a stepped link clock: every limit, delay and pause happens at its exact
// link time. The last tests run the network link over a real socket to the module's TCP server on
// 127.0.0.1, on the real clock.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "devsim/sim_stream.h"
#include "devsim/sim_tcp_server.h"
#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/net_socket.h"
#include "link/transfer_worker.h"
#include "model/frame_builders.h"
#include "model/shared_state.h"
#include "platform/os/tcp_socket.h"
#include "protocol/worker_messages.h"
#include "support/link_fakes.h"
#include "support/stall_watchdog.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

namespace {

bool IsPoll(const devsim::SimFrame& f) { return f.command == FrameCmdRead && f.dataClass == ClassSystem && f.target == SysPoll; }

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        SetLinkHost(&host);
        device.LoadDefaults();
        ASSERT_TRUE(hid.Open());
        worker.SetHidTransport(&hid);
    }
    void TearDown() override
    {
        worker.StopTransfer(StopMode::Full);
        SetLinkHost(nullptr);
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        DevicePort = DefaultDevicePort;
    }
    void StartUsb()
    {
        LinkType = LinkUsb;
        worker.StartTransfer();
    }
    int CountFrames(const std::function<bool(const devsim::SimFrame&)>& match)
    {
        int n = 0;
        for (const auto& f : device.Log()) n += match(f);
        return n;
    }
    static bool IsSystemWrite(const devsim::SimFrame& f, int item)
    {
        return f.command == FrameCmdWrite && f.dataClass == ClassSystem && f.target == item;
    }
    // The UI clears the queue and queues a new frame while the worker waits for the answer to the
    // frame it sent (the device answers replyDelayMs late): the late answer must complete neither
    // frame, the new frame goes out and is answered, and the cleared one is never sent again.
    void ClearWhileTheAnswerIsLate(int replyDelayMs)
    {
        device.SetDelay(replyDelayMs);
        auto isOld = [](const devsim::SimFrame& f) { return IsSystemWrite(f, SysOptionRow); };
        auto isNew = [](const devsim::SimFrame& f) { return IsSystemWrite(f, SysLevelRow); };
        ASSERT_TRUE(device.WaitForLog([&](const auto& log) { return std::any_of(log.begin(), log.end(), isOld); }, 5s));
        command.ClearSendQueue();
        command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0));
        ASSERT_TRUE(device.WaitForLog([&](const auto& log) { return std::any_of(log.begin(), log.end(), isNew); }, 5s))
            << "the frame queued after the clear never went out";
        // Two polls after it: its answer was taken and the worker went on.
        ASSERT_TRUE(device.WaitForLog(
            [&](const auto& log) {
                auto at = std::find_if(log.begin(), log.end(), isNew);
                return std::count_if(at, log.end(), IsPoll) >= 2;
            },
            5s));
        worker.StopTransfer(StopMode::Full);
        EXPECT_EQ(CountFrames(isOld), 1);
        EXPECT_EQ(CountFrames(isNew), 1);
        EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    }

    SteppedLinkClock clock;
    RecordingViewPort port;
    RecordingLinkHost host{&port};
    devsim::SimDevice device;
    devsim::SimHidDevice hid{device};
    CKTVCommand command;
    KtvTransferPeer peer{command, [] { return BuildItemWriteFrame(ClassIdlePoll, 0, 0); }};
    TransferWorker worker{peer};
};

TEST_F(WorkerTest, IdleLinkPollsEveryOtherTurn)
{
    StartUsb();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 10; }, 5s));
    worker.StopTransfer(StopMode::Full);
    const int polls = CountFrames(IsPoll);
    EXPECT_EQ(polls, static_cast<int>(device.Log().size()));
    // One turn appends the poll, the next sends it.
    EXPECT_NEAR(static_cast<double>(worker.Turns()), 2.0 * polls, 2.0);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_FALSE(worker.Exists());
    EXPECT_EQ(TransferOn.load(), 0);
    EXPECT_EQ(DeviceConnected.load(), 0);
}

TEST_F(WorkerTest, RefusedItemGoesOutAgainFromItsFirstByte)
{
    devsim::FrameMatch level;
    level.command = FrameCmdWrite;
    level.dataClass = ClassSystem;
    level.target = SysLevelRow;
    device.RefuseNext(2, level);
    command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0));
    StartUsb();
    auto isLevel = [](const devsim::SimFrame& f) { return f.command == FrameCmdWrite && f.target == SysLevelRow; };
    ASSERT_TRUE(device.WaitForLog([&](const auto& log) {
        int n = 0;
        for (const auto& f : log) n += isLevel(f);
        return n >= 3;
    }, 5s));
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 5; }, 5s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_EQ(CountFrames(isLevel), 3);  // two refusals, then accepted and popped
    EXPECT_EQ(device.Counters().badFrames, 0);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
}

TEST_F(WorkerTest, SilentDeviceFailsAfterTheReportWait)
{
    device.SetStall(true);
    StartUsb();
    // The report wait starts when the poll has gone out (the device has it) and ends the link when
    // it runs out. (Which turn sends the poll depends on when the start's flags are seen.)
    ASSERT_TRUE(device.WaitForFrames(1, 5s));
    const std::int64_t sent = clock.NowMs();
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 10s));
    EXPECT_EQ(clock.NowMs() - sent, TransferWorker::ReportWaitMs);
    EXPECT_EQ(port.Posted().front().lParam, 0);
}

TEST_F(WorkerTest, NothingGoesOutAfterALinkFailureUntilTheStop)
{
    // Between the failure report and the view's stop, a further transaction could be answered
    // and report progress on a link the view is told is lost.
    device.SetStall(true);
    StartUsb();
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 10s));
    const auto seen = device.Log().size();
    device.SetStall(false);
    LinkSleep(4 * TransferWorker::EventWaitMs);  // time for a great many turns
    EXPECT_EQ(device.Log().size(), seen);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 1);
    worker.StopTransfer(StopMode::Full);
    EXPECT_FALSE(worker.Exists());
}

TEST_F(WorkerTest, CorruptReplyIsDroppedAndTheLimitDecides)
{
    // A reply that fails its check is not taken; with no good reply the transaction fails.
    devsim::FrameMatch any;
    device.CorruptNext(1000, any);
    StartUsb();
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 10s));
    EXPECT_EQ(command.Count(), 1);  // the poll is still queued: a failure is never a success
}

TEST_F(WorkerTest, EmptyReplyStopsParameterSteps)
{
    devsim::FrameMatch poll;
    poll.dataClass = ClassSystem;
    poll.target = SysPoll;
    device.EmptyNext(1, poll);
    StartUsb();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return !log.empty(); }, 5s));
    LinkSleep(1000);
    const auto seen = device.Log().size();
    LinkSleep(2 * TransferWorker::EventWaitMs);
    EXPECT_EQ(device.Log().size(), seen);
    EXPECT_EQ(EmptyReplySeen.load(), 1);
    // The next start sends again.
    worker.StopTransfer(StopMode::Full);
    command.ClearSendQueue();
    StartUsb();
    ASSERT_TRUE(device.WaitForLog([&](const auto& log) { return log.size() > seen; }, 5s));
}

TEST_F(WorkerTest, LateAnswerAfterAClearCompletesNothingNew)
{
    command.PushSendItem(BuildSystemWriteFrame(SysOptionRow, 0));
    StartUsb();
    ClearWhileTheAnswerIsLate(2000);  // within the 3 s reply limit
}

// The UI clears the queue while the worker writes a long frame: the frame already on the wire is
// finished (a torn frame would swallow the device's next one), its answer completes nothing new,
// it is never sent again, and the frame queued after the clear is sent and answered as usual.
TEST_F(WorkerTest, FrameClearedWhileBeingWrittenGoesOutWholeAndOnce)
{
    hid.SetReportTime(30ms);
    SendItemPtr row = BuildBlockWriteFrame(0, ClassOutput, 3, true);
    ASSERT_TRUE(row);
    ASSERT_EQ((row->GetLength() + HidPieceSize - 1) / HidPieceSize, 5);
    command.PushSendItem(row);
    StartUsb();
    while (hid.ReportsWritten() == 0 && clock.NowMs() < 5000) LinkSleep(1);
    ASSERT_GE(hid.ReportsWritten(), 1);
    command.ClearSendQueue();
    const int rowReports = hid.ReportsWritten();
    command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0));
    auto isLevel = [](const devsim::SimFrame& f) { return IsSystemWrite(f, SysLevelRow); };
    ASSERT_TRUE(device.WaitForLog([&](const auto& log) { return std::any_of(log.begin(), log.end(), isLevel); }, 5s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_LE(rowReports, 2);  // the clear came while the row was on the wire
    EXPECT_EQ(CountFrames([](const devsim::SimFrame& f) { return f.dataClass == ClassOutput; }), 1);
    EXPECT_EQ(CountFrames(isLevel), 1);
    EXPECT_EQ(device.Counters().badFrames, 0);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_TRUE(row->IsRetired());
}

TEST_F(WorkerTest, StartingTwiceKeepsOneWorker)
{
    StartUsb();
    ASSERT_TRUE(worker.Exists());
    worker.StartTransfer();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 4; }, 5s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_FALSE(worker.Exists());
    EXPECT_EQ(device.Counters().badFrames, 0);
}

TEST_F(WorkerTest, StopReturnsWhileTheWorkerWaitsForTheView)
{
    // The speaker row's reply is sent to the view and waited for; the stop keeps answering.
    port.SetAnswerSentAtOnce(false);
    command.PushSendItem(BuildSystemReadFrame(SysSpeakerTypes1, 0));
    StartUsb();
    while (port.SentWaiting() == 0 && clock.NowMs() < 5000) LinkSleep(1);
    ASSERT_EQ(port.SentWaiting(), 1);
    const std::int64_t start = clock.NowMs();
    worker.StopTransfer(StopMode::Full);
    EXPECT_LE(clock.NowMs() - start, 10);  // a few of the stop's 2 ms answering turns
    EXPECT_GT(host.pumps.load(), 0);
    EXPECT_FALSE(worker.Exists());
}

TEST_F(WorkerTest, UnpluggedDeviceReportsOnceAndTheStopEnds)
{
    StartUsb();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 2; }, 5s));
    hid.Unplug();
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 10s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_FALSE(worker.Exists());
}

TEST_F(WorkerTest, StopCutsALongReportWaitShort)
{
    device.SetStall(true);
    StartUsb();
    LinkSleep(1050);  // the poll went out at 5 ms and waits for its reply
    const std::int64_t start = clock.NowMs();
    worker.StopTransfer(StopMode::Full);
    // The stop waits for the report slice in progress, not for the 5 s report wait.
    EXPECT_LE(clock.NowMs() - start, TransferWorker::ReportSliceMs);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
}

// ---- network

class NetWorkerTest : public WorkerTest {
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        DeviceIpAddress.Set("127.0.0.1");
        net.SetReachable(true);
        worker.SetNetTransport(&net);
    }
    void TearDown() override
    {
        WorkerTest::TearDown();
        net.Close();
    }
    bool OpenNet()
    {
        if (!net.Connect()) return false;
        LinkType = LinkNetwork;
        NetLinkUp = 1;
        worker.StartTransfer();
        return true;
    }

    devsim::SimStreamSocket stream{device};
    FakeAdapters adapters;
    FakePinger pinger;
    CNet_Socket net{stream, adapters, pinger};
};

TEST_F(NetWorkerTest, PollsGoOutOverTcp)
{
    ASSERT_TRUE(OpenNet());
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 5; }, 5s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_EQ(CountFrames(IsPoll), static_cast<int>(device.Log().size()));
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_EQ(pinger.lastAddress, "127.0.0.1");
}

TEST_F(NetWorkerTest, UnansweredItemIsSentTwiceThenTheLinkFails)
{
    devsim::FrameMatch any;
    device.DropNext(1000, any);
    command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0));
    ASSERT_TRUE(OpenNet());
    const std::int64_t start = clock.NowMs();
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 60s));
    // Each send waits out the 1 s receive time-out and the 2 s pause before the reconnect, and its
    // turn ends with the step pause; the third turn fails at once.
    EXPECT_EQ(clock.NowMs() - start,
              2 * (CNet_Socket::DefaultTimeoutMs + TransferWorker::ReconnectPauseMs + TransferWorker::StepPauseMs));
    worker.StopTransfer(StopMode::Full);
    EXPECT_EQ(device.Log().size(), 2u);
    EXPECT_EQ(stream.Connections(), 3);  // a reconnect after each send
    EXPECT_EQ(NetLinkUp.load(), 0);
    EXPECT_EQ(port.Posted().front().lParam, 0);
}

TEST_F(NetWorkerTest, LateAnswerAfterAClearCompletesNothingNew)
{
    command.PushSendItem(BuildSystemWriteFrame(SysOptionRow, 0));
    ASSERT_TRUE(OpenNet());
    ClearWhileTheAnswerIsLate(700);  // within the 1 s receive time-out
}

TEST_F(NetWorkerTest, TimeOutWithTheAddressGoneGivesTheLinkUp)
{
    devsim::FrameMatch any;
    device.DropNext(1000, any);
    ASSERT_TRUE(OpenNet());
    adapters.Set({{"192.168.1.20", "255.255.255.0"}});
    ASSERT_TRUE(port.WaitForPosted(WM_LINK_FAILED, 60s));
    EXPECT_EQ(NetLinkUp.load(), 0);
    EXPECT_EQ(port.Posted().front().lParam, 0);
}

TEST_F(NetWorkerTest, PeerCloseReconnectsWithoutWaitingForTheReplyLimit)
{
    devsim::FrameMatch any;
    device.CutNext(1, 0, any);
    ASSERT_TRUE(OpenNet());
    ASSERT_TRUE(stream.WaitForConnections(2, 5000));
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 3; }, 5s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
}

// The network link over a real socket to the module's TCP server on 127.0.0.1, on the real clock:
// the module answers at once, a whole second inside the receive time-out.
class RealSocketWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        SetLinkHost(&host);
        device.LoadDefaults();
        const std::uint16_t tcpPort = server.Start(0);
        ASSERT_NE(tcpPort, 0);
        DeviceIpAddress.Set("127.0.0.1");
        DevicePort = tcpPort;
        net.SetReachable(true);
        worker.SetNetTransport(&net);
    }
    void TearDown() override
    {
        worker.StopTransfer(StopMode::Full);
        net.StopPing(0);
        net.Close();
        server.Stop();
        SetLinkHost(nullptr);
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        DevicePort = DefaultDevicePort;
    }

    // The link is open with a receive time-out of a day, to a device that answers two requests and
    // then no more: only a stop ends the worker's wait on the wire.
    void OpenToADeviceThatFallsSilent()
    {
        ASSERT_TRUE(net.Connect());
        ASSERT_TRUE(net.SetReceiveTimeout(24 * 3600 * 1000));
        LinkType = LinkNetwork;
        NetLinkUp = 1;
        device.StallAt({}, 2);
    }
    // Stops the worker thread. Should the stop wait after all, the module drops the connection at
    // the limit, which ends it; false then.
    bool StopWithoutWaiting()
    {
        StallWatchdog watchdog(std::chrono::seconds(25), [this] { server.DropConnection(); });
        worker.StopTransfer(StopMode::ThreadOnly);
        return watchdog.Finish();
    }

    RecordingViewPort port;
    RecordingLinkHost host{&port};
    devsim::SimDevice device;
    devsim::SimTcpServer server{device};
    PosixStreamSocket socket;
    FakeAdapters adapters;
    FakePinger pinger;
    CNet_Socket net{socket, adapters, pinger};
    CKTVCommand command;
    KtvTransferPeer peer{command, [] { return BuildItemWriteFrame(ClassIdlePoll, 0, 0); }};
    TransferWorker worker{peer};
};

TEST_F(RealSocketWorker, AnItemAndThenPollsGoOutOverLoopbackTcp)
{
    ASSERT_TRUE(net.Connect());
    LinkType = LinkNetwork;
    NetLinkUp = 1;
    command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0));
    worker.StartTransfer();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 5; }, 10s));
    worker.StopTransfer(StopMode::Full);
    const auto log = device.Log();
    const devsim::SimFrame& first = log.front();
    EXPECT_TRUE(first.command == FrameCmdWrite && first.dataClass == ClassSystem && first.target == SysLevelRow);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(log.begin() + 1, log.end(), IsPoll)), log.size() - 1);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(device.Counters().badFrames, 0);
}

// The device stops answering with a poll on the wire. Its socket's own time-out is a day here, so
// only the stop can end the worker's wait; it must, and leave the connection as it was: a new start
// carries on over it.
TEST_F(RealSocketWorker, StopCutsAReceiveOnTheWireShortAndTheConnectionStays)
{
    ASSERT_NO_FATAL_FAILURE(OpenToADeviceThatFallsSilent());
    worker.StartTransfer();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 3; }, 10s));

    EXPECT_TRUE(StopWithoutWaiting()) << "the stop waited for the device";
    EXPECT_FALSE(worker.Exists());
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_TRUE(socket.IsOpen());

    device.SetStall(false);
    worker.StartTransfer();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 6; }, 10s));
    worker.StopTransfer(StopMode::Full);
    EXPECT_EQ(port.CountPosted(WM_LINK_FAILED), 0);
    EXPECT_EQ(server.Connections(), 1) << "the link was opened again";
    EXPECT_EQ(device.Counters().stalled, 1);
}

std::chrono::nanoseconds ThreadCpuTime()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Each stop wakes the socket's waits to cut the worker's wait short; after it, waits must sleep
// again. Two stops with a restart between, each cutting a request on the wire that the device
// leaves unanswered; then an idle receive of the link sleeps through its time-out. Its poll wakes
// a few times, where a spinning wait wakes thousands of times however little of the processor a
// busy machine gives it, and the thread spends almost none of the second on the processor, where
// a spinning wait spends all it is given.
TEST_F(RealSocketWorker, AnIdleReceiveAfterStopsAndARestartSleeps)
{
    ASSERT_NO_FATAL_FAILURE(OpenToADeviceThatFallsSilent());
    for (const std::size_t onTheWire : {3u, 4u}) {
        worker.StartTransfer();
        ASSERT_TRUE(device.WaitForLog([onTheWire](const auto& log) { return log.size() >= onTheWire; }, 10s));
        ASSERT_TRUE(StopWithoutWaiting()) << "the stop waited for the device";
    }
    ASSERT_TRUE(socket.IsOpen());

    constexpr int WaitMs = 1000;
    ASSERT_TRUE(net.SetReceiveTimeout(WaitMs));
    const std::uint64_t wakeupsBefore = socket.Wakeups();
    const std::chrono::nanoseconds cpuBefore = ThreadCpuTime();
    int count = 0;
    // Should the receive keep the day's limit, the module drops the connection, which ends it.
    StallWatchdog watchdog(std::chrono::seconds(25), [this] { server.DropConnection(); });
    const int got = net.Receive(count);
    const std::chrono::nanoseconds cpu = ThreadCpuTime() - cpuBefore;
    const std::uint64_t wakeups = socket.Wakeups() - wakeupsBefore;
    EXPECT_TRUE(watchdog.Finish());
    EXPECT_EQ(got, NetTimedOut);
    EXPECT_LE(wakeups, 10u) << "the wait went round instead of sleeping";
    EXPECT_LT(cpu, std::chrono::milliseconds(WaitMs / 5))
        << std::chrono::duration_cast<std::chrono::milliseconds>(cpu).count() << " ms of processor time";
}

}  // namespace
