// Journey: the device stops answering for good while a request of a block transfer is on the wire,
// and the user stops the link the way at hand: LINK during a machine-preset recall, closing the
// program during the full read of a connect, LINK while the worker's reconnect pings a device that
// has left the network. None may wait for the answer that never comes. The operating system's waits
// are endless here (the stepped clock's switch), or the ping is, so only a wait that the stop cuts
// short ends; a watchdog releases a program that waits after all, and the test fails.
#include <chrono>

#include "link/connection.h"
#include "controls/bit_button.h"
#include "link/link_state.h"
#include "presets/ui/load_save_dlg.h"
#include "presets/ui/preset_driving.h"
#include "protocol/device_frame.h"
#include "shell/device_link.h"
#include "support/ui/journey.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"
#include "support/stall_watchdog.h"

namespace {

constexpr int LinkButton = 1413;
constexpr unsigned RecallButton = 4703;
constexpr auto Limit = std::chrono::seconds(25);

class StopOnTheWireJourney : public Journey {
protected:
    // From now on the device answers nothing from the fourth read of an output row on.
    void StallAtAnOutputRow() {
        rig->linkClock->SetSystemWaitsEndless(true);
        rig->device.StallAt({FrameCmdRead, ClassOutput}, 3);
    }
    bool Stalled() { return rig->PumpUntil([&] { return rig->device.Counters().stalled > 0; }, 30); }
    // The device answers again.
    void Recover() {
        rig->linkClock->SetSystemWaitsEndless(false);
        rig->device.ClearFaults();
        rig->device.SetStall(false);
    }
};

TEST_P(StopOnTheWireJourney, LinkDuringAPresetRecallNeverWaitsForTheDevice) {
    StallAtAnOutputRow();
    WhenModalOpens([](QWidget* w) {
        auto* memory = dynamic_cast<CLoadSaveDlg*>(w);
        if (!memory) return static_cast<QDialog*>(w)->reject();
        ::Click(memory->MemoryButton(5));
        ::Click(memory->CloseButton());
    });
    Click(View().Button(RecallButton));
    ASSERT_TRUE(Stalled()) << "the recall never read an output row";

    StallWatchdog watchdog(Limit, [&] { rig->server.DropConnection(); });
    Click(View().Button(LinkButton));
    // The link closes once its pause is over, and that close must not wait for the device either.
    rig->timers->Advance(ConnectionManager::DisconnectPauseMs);
    EXPECT_TRUE(watchdog.Finish()) << "LINK waited for the device";
    EXPECT_FALSE(View().Link().worker.Exists()) << "the worker was not joined";
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(rig->device.Counters().stalled, 1) << "a request went out after the stop";

    // The device comes back; LINK reads it again, and the two agree.
    Recover();
    Activate();
    Click(View().Button(LinkButton));
    ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); }));
    EXPECT_TRUE(Settled("LINK after the stalled recall"));
    EXPECT_EQ(rig->device.CurrentPreset(), 5);
}

TEST_P(StopOnTheWireJourney, ClosingTheProgramDuringAFullReadNeverWaitsForTheDevice) {
    Click(View().Button(LinkButton));
    rig->timers->Advance(ConnectionManager::DisconnectPauseMs);
    ASSERT_TRUE(rig->PumpUntil([&] { return LinkType == LinkNone; }));
    StallAtAnOutputRow();
    Click(View().Button(LinkButton));
    ASSERT_TRUE(Stalled()) << "the full read never read an output row";

    StallWatchdog watchdog(Limit, [&] { rig->server.DropConnection(); });
    rig->Stop();
    EXPECT_TRUE(watchdog.Finish()) << "the program's end waited for the device";
    EXPECT_EQ(rig->device.Counters().stalled, 1) << "a request went out after the stop";
}

// The device leaves the network while the link is open: it answers nothing and never echoes a ping
// again. The worker's receive runs out and it reconnects, pinging first; LINK while that ping waits
// must not wait for it, neither at the press nor when the link closes after the pause. The ping
// ends only when the program cuts it; if it does not, the watchdog answers it and the test fails.
TEST_P(StopOnTheWireJourney, LinkDuringTheReconnectsPingNeverWaitsForIt) {
    rig->pinger.SetEchoDelay(LinkForever);
    rig->device.SetStall(true);
    ASSERT_TRUE(rig->PumpUntil([&] { return rig->pinger.Waiting() > 0; }, 30)) << "the worker never reconnected";

    StallWatchdog watchdog(Limit, [&] { rig->pinger.Release(false); });
    Click(View().Button(LinkButton));
    rig->timers->Advance(ConnectionManager::DisconnectPauseMs);
    EXPECT_TRUE(watchdog.Finish()) << "LINK waited for the reconnect's ping";
    EXPECT_EQ(rig->pinger.cutPings.load(), 1);
    EXPECT_FALSE(View().Link().worker.Exists()) << "the worker was not joined";
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_TRUE(rig->boxes.empty()) << rig->boxes.front().text;

    // The device comes back; LINK reads it again, and the two agree.
    rig->pinger.SetEchoDelay(0);
    Recover();
    Activate();
    Click(View().Button(LinkButton));
    ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); }));
    EXPECT_TRUE(Settled("LINK after the device came back"));
}

// The network link, where the worker waits on the socket.
INSTANTIATE_TEST_SUITE_P(Tcp, StopOnTheWireJourney, ::testing::Values(JourneyCase{0, Wire::Tcp}), JourneyCaseName);

}  // namespace
