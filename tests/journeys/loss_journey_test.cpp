// Journey i: the device stops in the middle of a session and comes back, twice. Each loss closes
// the link and says so in exactly one box; the user may go on editing meanwhile; LINK (or, on the
// USB cable, plugging it back in) opens the link again, the full read follows, and what the user
// had set before the loss is still on the device.
#include "controls/bit_button.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "shell/gain_dlg.h"
#include "shell/link_status_text.h"
#include "shell/tuner_view.h"
#include "support/ui/journey.h"

namespace {

constexpr int LinkButton = 1413;

class LossJourney : public Journey {
protected:
    CGainDlg& Panel() { return *rig->GainPanel(); }
    bool Hid() const { return GetParam().wire == Wire::Hid; }

    // The device goes away: its network module stops taking connections and drops the open one,
    // or its USB cable is pulled.
    void StopDevice()
    {
        if (Hid()) {
            const std::string path = rig->hid.Path();
            rig->hid.Unplug();
            rig->watch.Fire(HidChange::Removal, path);
        } else {
            rig->server.SetAcceptConnections(false);
            rig->server.DropConnection();
        }
    }

    // The device is back. A plugged-in cable is announced and taken by the program itself; on the
    // network nothing announces the device, the user presses LINK.
    void ReturnDevice()
    {
        if (Hid()) {
            rig->hid.Plug();
            rig->watch.Fire(HidChange::Arrival, rig->hid.Path());
        } else {
            rig->server.SetAcceptConnections(true);
            Click(View().Button(LinkButton));
        }
    }
};

TEST_P(LossJourney, EveryLossIsShownAndTheLinkComesBackWithNothingLost)
{
    ASSERT_NE(rig->GainPanel(), nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // An edit while connected reaches the device.
        const int start = Panel().Level();
        Click(Panel().StepUpButton());
        const int kept = Panel().Level();
        ASSERT_EQ(kept, start + 1);
        ASSERT_TRUE(Settled("level stepped up before the loss"));
        const std::vector<std::uint8_t> beforeLoss = rig->device.Image(0);

        const std::size_t boxes = rig->boxes.size();
        StopDevice();
        ASSERT_TRUE(rig->PumpUntil([&] { return !DeviceConnected && LinkType == LinkNone && rig->boxes.size() > boxes; }))
            << "connected " << DeviceConnected << ", boxes " << rig->boxes.size() - boxes;
        // The close has joined the link's worker, so whatever it reported on its way out is already
        // posted: handling it shows no second box.
        ProcessEvents();
        EXPECT_EQ(rig->boxes.size(), boxes + 1);
        EXPECT_EQ(rig->boxes.back().text, Hid() ? UsbFailTextEn : WifiFailTextEn);
        EXPECT_EQ(View().LinkText()->Text(), QStringLiteral("Not connected devices"));

        // The window goes on taking edits while nothing is connected.
        Click(Panel().StepDownButton());
        Click(Panel().StepDownButton());
        EXPECT_EQ(Panel().Level(), kept - 2) << "the window keeps the edit made while disconnected";

        ReturnDevice();
        // The connect runs beside the window and ends through the view's messages.
        ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); }));
        ASSERT_TRUE(Settled("link back after the loss"));
        EXPECT_EQ(rig->boxes.size(), boxes + 1) << "the return shows no box";
        EXPECT_EQ(rig->device.Image(0), beforeLoss) << "what was set before the loss stays on the device";
        // A connect reads the device's whole image and the window takes it: the device's values win,
        // so the level stepped down while nothing was connected gives way to the device's.
        EXPECT_EQ(Panel().Level(), kept);
    }
    EXPECT_EQ(rig->boxes.size(), 2U);
}

INSTANTIATE_JOURNEY(LossJourney);

}  // namespace
