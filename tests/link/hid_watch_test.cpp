// The udev watch of hidraw interfaces starts and stops cleanly: Stop returns at once even with no
// event pending, and a stopped watch can be destroyed. No device is opened.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/os/udev_monitor.h"

namespace {

TEST(HidWatch, StopEndsTheWatchPromptly)
{
    UdevHidWatch watch;
    std::atomic<int> calls{0};
    if (!watch.Start([&](HidChange, const std::string&) { ++calls; }))
        GTEST_SKIP() << "no udev monitor in this environment";
    EXPECT_FALSE(watch.Start([](HidChange, const std::string&) {}));  // once only
    const auto start = std::chrono::steady_clock::now();
    watch.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    watch.Stop();  // a second stop is harmless
}

}  // namespace
