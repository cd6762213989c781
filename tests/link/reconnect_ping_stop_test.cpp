// A device that leaves the network while the link is open: it stops answering, the worker's receive
// times out, and the worker reconnects, whose connect pings first; the device never echoes again.
// A stop of the worker (LINK after its pause, Quit in the firmware dialog) must cut that ping as it
// cuts the worker's waits on the socket, and must leave a ping of another thread alone. The pinger
// here waits through the link clock until its caller cuts it, so a stop that does not cut it never
// returns; a watchdog then answers the ping and the test fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "link/firmware_commands.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "protocol/worker_messages.h"
#include "support/link_rig.h"
#include "support/stall_watchdog.h"

using namespace std::chrono_literals;

namespace {

constexpr auto Limit = std::chrono::seconds(25);

// From now on the device neither answers a request nor echoes a ping.
void DeviceLeavesTheNetwork(LinkRig& rig)
{
    rig.pinger.SetEchoDelay(LinkForever);
    rig.device.SetStall(true);
}

// The worker's reconnect pings, and the ping waits.
bool ReconnectPings(LinkRig& rig) { return rig.PumpUntil([&] { return rig.pinger.Waiting() > 0; }, 20s); }

// The device is back: LINK reads it, and its bytes equal the program's.
::testing::AssertionResult DeviceComesBackAndLinkReadsIt(LinkRig& rig)
{
    rig.pinger.SetEchoDelay(0);
    rig.device.SetStall(false);
    if (!rig.Connect(Wire::Tcp)) return ::testing::AssertionFailure() << "LINK never read the device again";
    if (!rig.Settle()) return ::testing::AssertionFailure() << "the link never settled";
    const std::vector<std::string> differ = rig.DeviceDiffersFromModel();
    // The comparison ended the worker's thread; the link carries on.
    rig.worker.StartTransfer();
    if (!differ.empty()) return ::testing::AssertionFailure() << "the device differs: " << differ.front();
    return ::testing::AssertionSuccess();
}

// LINK at twenty moments of the reconnect's ping: the pause ends while the ping waits, and the
// close that follows it must not wait for the ping. No failure is reported for the user's own stop.
TEST(ReconnectPingStop, LinkDuringTheReconnectsPingNeverWaitsForIt)
{
    LinkRig rig;
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.Settle());
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int cut = rig.pinger.cutPings.load();
        DeviceLeavesTheNetwork(rig);
        ASSERT_TRUE(ReconnectPings(rig)) << "the worker never reconnected";
        // Into the ping by 0 to 1900 ms of link time, which moves on while it waits.
        rig.PumpFor(std::chrono::milliseconds(run * 100));
        ASSERT_EQ(rig.pinger.Waiting(), 1);

        StallWatchdog watchdog(Limit, [&] { rig.pinger.Release(false); });
        const bool closed = rig.Disconnect(30s);
        ASSERT_TRUE(watchdog.Finish()) << "the stop waited for the reconnect's ping";
        ASSERT_TRUE(closed);
        EXPECT_EQ(rig.pinger.cutPings.load(), cut + 1);
        EXPECT_EQ(rig.pinger.Waiting(), 0);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_EQ(LinkType.load(), LinkNone);
        EXPECT_EQ(rig.CountMessages(WM_LINK_FAILED), 0);
        EXPECT_TRUE(rig.Notices().empty()) << rig.Notices().front().first;

        ASSERT_TRUE(DeviceComesBackAndLinkReadsIt(rig));
    }
    EXPECT_LT(rig.MaxStopMs(), 50) << "a stop waited for the device";
}

// "WMCU" and a small image: an update for the microcontroller only.
std::vector<std::uint8_t> McuFile()
{
    std::vector<std::uint8_t> f = {'W', 'M', 'C', 'U'};
    for (int i = 0; i < 996; ++i) f.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    return f;
}

// A network update whose device leaves in the middle: the firmware step's receive times out and it
// reconnects, pinging; the dialog's Quit, confirmed, stops the worker and must not wait for that
// ping. The abort says once that the update failed, and nothing reports a failure of the link.
TEST(ReconnectPingStop, QuitDuringAFirmwareReconnectsPingNeverWaitsForIt)
{
    LinkRig rig;
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.Settle());
    FirmwareCommands commands({rig.firmware, rig.command, rig.worker, rig.devices, rig.net, rig.conn, rig.transfers, nullptr});
    ASSERT_TRUE(rig.StartFirmware(McuFile()));
    // The device answers the first packets of the update, then leaves.
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Firmware().dataPackets >= 2; }, 20s));
    DeviceLeavesTheNetwork(rig);
    ASSERT_TRUE(ReconnectPings(rig)) << "the firmware step never reconnected";

    StallWatchdog watchdog(Limit, [&] { rig.pinger.Release(false); });
    rig.Ui([&] { commands.AbortFirmwareUpdate(); }, true);
    ASSERT_TRUE(watchdog.Finish()) << "Quit waited for the reconnect's ping";
    EXPECT_EQ(rig.pinger.cutPings.load(), 1);
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_LT(rig.MaxStopMs(), 50);
    rig.PumpFor(100ms);
    EXPECT_EQ(rig.CountMessages(WM_LINK_FAILED), 0);
    ASSERT_EQ(rig.Notices().size(), 1u);
    EXPECT_EQ(rig.Notices().front().first, "The firmware update failed!");

    ASSERT_TRUE(DeviceComesBackAndLinkReadsIt(rig));
}

// The reachability thread pings a device that has not echoed yet while the USB link closes: the
// worker's stop is no cut of that ping, which still gets the device's answer, and the program
// learns that the device is reachable.
TEST(ReconnectPingStop, AStopOfTheWorkerLeavesTheReachabilityPingAlone)
{
    LinkRig rig;
    ASSERT_TRUE(rig.Connect(Wire::Hid));
    ASSERT_TRUE(rig.Settle());
    rig.pinger.SetEchoDelay(LinkForever);
    rig.net.StartPing();
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.pinger.Waiting() > 0; }, 10s)) << "the reachability step never pinged";

    ASSERT_TRUE(rig.Disconnect());
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(rig.pinger.Waiting(), 1) << "the worker's stop ended another thread's ping";
    EXPECT_EQ(rig.pinger.cutPings.load(), 0);

    // The device echoes: the step takes it as reachable and tells the view.
    rig.pinger.SetEchoDelay(0);
    rig.pinger.Release(true);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.CountMessages(WM_NET_REACHABLE) > 0; }, 10s));
    EXPECT_TRUE(rig.net.IsReachable());
    rig.net.StopPing(1);
}

}  // namespace
