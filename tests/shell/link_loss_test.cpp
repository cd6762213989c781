// The device's network module goes away again and again, each time at another moment after the
// user has brought the link back with LINK: before the handshake, during the version check and the
// full read, and while the link polls. Every loss closes the link and says so in exactly one box.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/bit_button.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "shell/link_status_text.h"
#include "shell/tuner_view.h"
#include "support/link_rig.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/wire_options.h"

TEST(LinkLoss, EveryLossAfterALinkReconnectIsShownInOneBox) {
    ControlsApp();
    AppRig rig(RigOptionsFor(Wire::Tcp));
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.Connect());
    CTunerView& view = rig.View();
    // Requests the device has seen since LINK when it goes: 0 (nothing yet), then a few at a time,
    // through the handshake, the version, the reads of the preset names, system rows and the
    // live image, to the idle polls.
    for (std::size_t after = 0; after <= 45; after += 3) {
        SCOPED_TRACE(after);
        if (after > 0) {
            rig.server.SetAcceptConnections(true);
            QTest::mouseClick(view.Button(1413), Qt::LeftButton);
            // The connect runs beside the window and ends through the view's messages.
            ASSERT_TRUE(rig.PumpUntil([] { return DeviceConnected.load() == 1; }));
        }
        const std::size_t seen = rig.device.Log().size();
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Log().size() >= seen + after; }));
        const std::size_t boxes = rig.boxes.size();
        rig.server.SetAcceptConnections(false);
        rig.server.DropConnection();
        ASSERT_TRUE(rig.PumpUntil([&] { return !DeviceConnected && LinkType == LinkNone && rig.boxes.size() > boxes; }))
            << "connected " << DeviceConnected << ", boxes " << rig.boxes.size() - boxes;
        // Whatever was still on its way is handled: no second box, no late close of anything.
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.View().Link().command.Count() == 0; }));
        EXPECT_EQ(rig.boxes.size(), boxes + 1);
        EXPECT_EQ(rig.boxes.back().text, WifiFailTextEn);
        EXPECT_EQ(view.LinkText()->Text(), QStringLiteral("Not connected devices"));
    }
    EXPECT_TRUE(rig.device.Violations().empty()) << rig.device.Violations().front();
}
