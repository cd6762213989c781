// The udev watch of hidraw interfaces starts and stops cleanly: Stop returns even with no event
// pending (the watch waits without a time-out, so only Stop's wake-up can end it), and a stopped
// watch can be destroyed. No device is opened.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/os/udev_monitor.h"

namespace {

TEST(HidWatch, StopEndsTheWatchPromptly)
{
    UdevHidWatch watch;
    std::atomic<int> calls{0};
    if (!watch.Start([&](HidChange, const std::string&) { ++calls; }))
        GTEST_SKIP() << "no udev monitor in this environment";
    EXPECT_FALSE(watch.Start([](HidChange, const std::string&) {}));  // once only
    watch.Stop();
    watch.Stop();  // a second stop is harmless
}

}  // namespace
