// The slot echo request goes into the queue at once, whatever the link's state.
#include <gtest/gtest.h>

#include "presets/preset_fakes.h"
#include "presets/slot_echo.h"

namespace {

TEST(SlotEcho, AppendsTheWriteOfItem98ForSlotZeroWithoutAnyCheck)
{
    for (bool connected : {true, false}) {
        FakeLinkPort link;
        link.connected = connected;
        QueueSystemItem98(link);
        EXPECT_EQ(link.calls, std::vector<std::string>{"AppendSystemWrite 98 0"});
    }
}

}  // namespace
