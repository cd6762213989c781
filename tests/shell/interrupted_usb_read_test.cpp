// A signal lands on the transfer worker while it waits for the device's answer on USB (the
// program's own stop signals may go to any of its threads): the wait ends early, and that is no
// lost device. The link reads on, takes the answer, and says nothing.
#include <gtest/gtest.h>

#include <string>

#include "link/link_state.h"
#include "link/transport.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

TEST(InterruptedUsbRead, IsNoLostDevice) {
    ControlsApp();
    const struct {
        const char* what;
        int reads;
    } cases[] = {{"one read", 1}, {"several reads in a row", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppRig rig;
        ASSERT_TRUE(rig.Start());
        ASSERT_TRUE(rig.Connect());
        const std::string path = rig.hid.Path();
        const int polls = rig.device.Counters().polls;
        rig.bus.FaultNextReads(path, IoStatus::Interrupted, c.reads);
        ASSERT_TRUE(rig.PumpUntil([&] {
            return !rig.boxes.empty() || !DeviceConnected ||
                   (rig.bus.FaultedReadsLeft(path) == 0 && rig.device.Counters().polls > polls + 3);
        }));
        ASSERT_TRUE(rig.boxes.empty()) << rig.boxes.front().text;
        ASSERT_EQ(DeviceConnected.load(), 1);
        EXPECT_EQ(rig.Settle(), "");
    }
}
