// The program's end while the worker waits on the network link for an answer that never comes: the
// link's shut-down stops the worker, its wait cut short, and closes the socket only after it has
// left, so that no descriptor is pulled away under a wait. The device link runs as the program wires
// it, over the simulated device's WIFI module, on a stepped link clock.
#include <gtest/gtest.h>

#include <chrono>

#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "devsim/sim_stream.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "link/settings_store.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "protocol/view_port.h"
#include "shell/device_link.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

namespace {

TEST(DeviceLinkShutdown, ClosesTheSocketOnlyAfterTheWorkerHasLeftItsWait)
{
    ResetAll();
    SteppedLinkClock clock;
    RecordingViewPort port;
    RecordingLinkHost host{&port};
    SetMainViewPort(&port);
    SetLinkHost(&host);
    DeviceIpAddress.Set("127.0.0.1");
    devsim::SimDevice device;
    device.LoadDefaults();
    devsim::SimStreamSocket stream{device};
    FakeHidBackend bus;
    MemorySettingsStore marks;
    FakeAdapters adapters;
    FakePinger pinger;
    CKTV_Data model;
    {
        DeviceLink link({&bus, &marks, &stream, &adapters, &pinger, nullptr}, model);
        link.conn.RunConnectsInBackground(false);
        link.net.SetReachable(true);
        ASSERT_TRUE(link.conn.ConnectNetwork());
        // The device has stopped answering: the worker's request reaches it, and the worker waits.
        device.SetStall(true);
        ASSERT_TRUE(device.WaitForLog([](const auto& log) { return !log.empty(); }, 5s));

        link.Shutdown();
        EXPECT_FALSE(link.worker.Exists());
        EXPECT_EQ(stream.ClosesDuringWait(), 0) << "the socket was closed under the worker's receive";
        EXPECT_FALSE(stream.IsOpen());
    }
    SetLinkHost(nullptr);
    SetMainViewPort(nullptr);
    DeviceIpAddress.Set(DefaultDeviceIpAddress);
    ResetAll();
}

}  // namespace
