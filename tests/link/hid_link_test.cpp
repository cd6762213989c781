// The USB link of the view against the simulated device on a fake HID bus: the start-up connect
// and its link start, the close, and arrivals and removals of HID interfaces, on a stepped link
// clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "link/hid_devices.h"
#include "link/hid_link.h"
#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "link/parameter_transfers.h"
#include "link/settings_store.h"
#include "link/transfer_worker.h"
#include "model/frame_builders.h"
#include "protocol/hid_messages.h"
#include "support/held_settings_store.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/model_world.h"
#include "support/stepped_clock.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* AmpPath = "/dev/hidraw0";
constexpr const char* KeyboardPath = "/dev/hidraw1";

bool IsSystemRead(const devsim::SimFrame& f, int item)
{
    return f.command == FrameCmdRead && f.dataClass == ClassSystem && f.target == item;
}

class HidLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelWorld();
        SetLinkHost(&host);
        device.LoadDefaults();
        bus.AddAmplifier(AmpPath, &sim);
        bus.Add({KeyboardPath, 0x046d, 0xc31c, 0x6400});
        worker.SetHidTransport(&devices);
        link.EnsureUsbRegistryKey();
        devices.WaitForMarks();  // the key is there for another copy's marks
    }
    void TearDown() override
    {
        worker.StopTransfer(StopMode::Full);
        SetLinkHost(nullptr);
        ResetAll();
    }
    // As another copy sees it, once this copy's changes are saved.
    bool Marked(const std::string& path)
    {
        devices.WaitForMarks();
        std::string data;
        return store.ReadValue(UsbMarkKey, path, data);
    }
    bool Connect()
    {
        if (!link.StartupConnect()) return false;
        // The link runs once the device answered the handshake.
        return device.WaitForLog([](const auto& log) { return log.size() >= 2; }, 5s);
    }
    void Unplug()
    {
        sim.Unplug();
        bus.SetPresent(AmpPath, false);
    }
    bool ShownNotice(const std::string& text, int kind)
    {
        for (const auto& [t, k] : port.Notices())
            if (t == text && k == kind) return true;
        return false;
    }

    SteppedLinkClock clock;
    RecordingViewPort port;
    RecordingLinkHost host{&port};
    devsim::SimDevice device;
    devsim::SimHidDevice sim{device, AmpPath};
    FakeHidBackend bus;
    HeldSettingsStore store;  // never held unless a test holds it
    FakeHidWatch watch;  // outlives the link, which stops it
    HidDevices devices{bus, store};
    CKTVCommand command;
    CKTV_Data model;
    ParameterTransfers transfers{command, model};
    KtvTransferPeer peer{command, [this] { return model.NextCommand(); }};
    TransferWorker worker{peer};
    HidLink link{devices, command, model, transfers, worker};
};

TEST_F(HidLinkTest, StartupConnectRunsTheLinkStart)
{
    command.PushSendItem(BuildItemWriteFrame(ClassIdlePoll, 0, 0));  // left from an earlier link
    StateFlags[StateRequestLevelRow] = 1;
    devices.ZeroInputReport();

    ASSERT_TRUE(Connect());
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_EQ(DeviceConnected.load(), 1);
    EXPECT_TRUE(worker.Exists());
    EXPECT_TRUE(Marked(AmpPath));
    EXPECT_EQ(StateFlags[StateRequestLevelRow].load(), 0);  // dirty state reset
    ASSERT_FALSE(host.looks.empty());
    EXPECT_EQ(host.looks.back().text, "Connected device");
    EXPECT_FALSE(host.looks.back().blink);
    // The queue was cleared first: the handshake and then the version read open the link.
    const auto log = device.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(IsSystemRead(log[0], SysHandshake));
    EXPECT_TRUE(IsSystemRead(log[1], SysVersion));
}

// The device's mark is saved off the thread that connects, and the device hears nothing before it is
// on disk: another copy never finds the device free while this one talks to it. Link time goes on
// meanwhile, as long as the disk takes.
TEST_F(HidLinkTest, TheDeviceHearsNothingBeforeItsMarkIsSaved)
{
    // Whether the mark was saved when the device took its first request (-1: no request yet).
    std::atomic<int> markedAtFirst{-1};
    device.SetMangle([&](const devsim::SimFrame&, devsim::SimFrame&) {
        int none = -1;
        std::string data;
        markedAtFirst.compare_exchange_strong(none, store.ReadValue(UsbMarkKey, AmpPath, data) ? 1 : 0);
    });
    store.Spare(std::this_thread::get_id());
    store.Hold();

    ASSERT_TRUE(link.StartupConnect());
    EXPECT_TRUE(worker.Exists());
    ASSERT_TRUE(store.WaitForWaiting(1)) << "the mark was saved on the thread that connected";
    LinkSleep(2 * TransferWorker::UsbReplyLimitMs);
    EXPECT_EQ(sim.ReportsWritten(), 0);
    EXPECT_EQ(markedAtFirst.load(), -1);

    store.LetGo();
    ASSERT_TRUE(device.WaitForLog([](const auto& log) { return log.size() >= 2; }, 5s));
    EXPECT_EQ(markedAtFirst.load(), 1);
    const auto log = device.Log();
    EXPECT_TRUE(IsSystemRead(log[0], SysHandshake));
}

TEST_F(HidLinkTest, CloseEndsTheLinkAndKeepsTheTarget)
{
    ASSERT_TRUE(Connect());
    StateFlags[StateRequestLevelRow] = StateFlags[StateRequestInputRow] = StateFlags[StateRequestOptionRow] = 1;
    TransferBusy = 1;
    SyncedFlag = 1;
    worker.StopTransfer(StopMode::Full);
    link.CloseUsbLink();

    EXPECT_FALSE(devices.IsOpen());
    EXPECT_FALSE(bus.IsOpen(AmpPath));
    EXPECT_FALSE(Marked(AmpPath));
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(TransferBusy.load(), 0);
    EXPECT_EQ(SyncedFlag.load(), 0);
    for (int f : {StateRequestLevelRow, StateRequestInputRow, StateRequestOptionRow}) EXPECT_EQ(StateFlags[f].load(), 0) << f;
    EXPECT_EQ(devices.Target(), AmpPath);  // the next choice prefers it
    EXPECT_EQ(devices.InputReport(), HidReport{});
    EXPECT_TRUE(host.looks.back().blink);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "ClearLinkWidgets"), host.calls.end());
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "HideProgress"), host.calls.end());

    // The same device connects again.
    ASSERT_TRUE(link.StartupConnect());
    EXPECT_TRUE(bus.IsOpen(AmpPath));
}

TEST_F(HidLinkTest, UnpluggingTheConnectedDeviceClosesTheLink)
{
    ASSERT_TRUE(link.RegisterHidNotification(watch));
    ASSERT_TRUE(Connect());
    Unplug();  // mid-poll
    watch.Fire(HidChange::Removal, AmpPath);
    EXPECT_TRUE(port.WaitForPosted(WM_HID_DEVICE_CHANGE, 1s));
    link.OnHidDeviceChangeMessage();

    EXPECT_FALSE(worker.Exists());
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(TransferOn.load(), 0);
    EXPECT_FALSE(Marked(AmpPath));
    EXPECT_EQ(devices.Target(), "");
    EXPECT_TRUE(devices.DeviceList().empty());
    EXPECT_TRUE(ShownNotice("Connection failure!", 2000));
}

TEST_F(HidLinkTest, RemovalsDuringAndAfterAFirmwareUpdate)
{
    struct Case {
        int firmwareMode;
        int lastCode;
        bool linkCloses;
        int transferOn;
        bool firmwareFailedText;
        bool usbFailureText;
    };
    const Case cases[] = {
        {1, 0x36, false, 0, false, false},  // restart into the update mode: the update reopens it
        {1, 0xFF, false, 1, false, false},  // during the connect burst
        {1, '8', true, 0, true, false},     // lost in the middle of the data
        {0, 0x36, true, 0, false, true},    // an update ran earlier; this is a plain unplug
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastCode);
        port.Clear();
        host.firmwareStatus.clear();
        sim.Plug();
        bus.SetPresent(AmpPath, true);
        ASSERT_TRUE(Connect());
        FirmwareMode = c.firmwareMode;
        LastIapCommand = c.lastCode;
        Unplug();
        link.OnDeviceChange(HidChange::Removal, AmpPath);

        EXPECT_EQ(TransferOn.load(), c.transferOn);
        EXPECT_EQ(DeviceConnected.load() == 0, c.linkCloses);
        EXPECT_EQ(worker.Exists(), !c.linkCloses);
        EXPECT_EQ(ShownNotice("The firmware update failed", 2001), c.firmwareFailedText);
        EXPECT_EQ(host.firmwareStatus == "The firmware update failed", c.firmwareFailedText);
        EXPECT_EQ(ShownNotice("Connection failure!", 2000), c.usbFailureText);
        if (c.linkCloses) {
            EXPECT_EQ(FirmwareMode.load(), 0);
            EXPECT_EQ(devices.Target(), "");
        }
        worker.StopTransfer(StopMode::Full);
        link.CloseUsbLink();
        FirmwareMode = 0;
        LastIapCommand = 0;
        device.ClearLog();
    }
}

TEST_F(HidLinkTest, RemovalOfAnotherDeviceOnlyRefreshesTheList)
{
    ASSERT_TRUE(Connect());
    const int before = bus.Enumerations();
    bus.SetPresent(KeyboardPath, false);
    link.OnDeviceChange(HidChange::Removal, KeyboardPath);
    // A path that differs only in case is another device here.
    link.OnDeviceChange(HidChange::Removal, "/DEV/HIDRAW0");
    EXPECT_EQ(bus.Enumerations(), before + 2);
    EXPECT_EQ(devices.DeviceList(), std::vector<std::string>{AmpPath});
    EXPECT_EQ(DeviceConnected.load(), 1);
    EXPECT_TRUE(worker.Exists());
    EXPECT_TRUE(devices.IsOpen());
}

TEST_F(HidLinkTest, ArrivalConnectsOnlyAnIdleLinkToTheAmplifier)
{
    struct Case {
        const char* path;
        int linkType;
        int connected;
        int updateReconnect;
        bool connects;
    };
    const Case cases[] = {
        {AmpPath, LinkNone, 0, 0, true},
        {KeyboardPath, LinkNone, 0, 0, false},  // any other HID device is left alone
        {AmpPath, LinkNetwork, 1, 0, false},    // connected over the network
        {AmpPath, LinkNone, 0, 1, false},       // the firmware dialog's reconnect runs
        {AmpPath, LinkUsb, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::to_string(c.linkType) + std::to_string(c.updateReconnect));
        LinkType = c.linkType;
        DeviceConnected = c.connected;
        UpdateReconnectActive = c.updateReconnect;
        const int opens = bus.Opens();
        link.OnDeviceChange(HidChange::Arrival, c.path);
        EXPECT_EQ(bus.Opens() > opens, c.connects);
        EXPECT_EQ(worker.Exists(), c.connects);
        worker.StopTransfer(StopMode::Full);
        if (devices.IsOpen()) link.CloseUsbLink();
        UpdateReconnectActive = 0;
        LinkType = LinkNone;
        DeviceConnected = 0;
    }
    EXPECT_FALSE(bus.IsOpen(KeyboardPath));
    EXPECT_FALSE(Marked(KeyboardPath));
}

TEST_F(HidLinkTest, DeviceHeldByAnotherCopyIsNotConnected)
{
    const std::unique_ptr<HidDeviceIo> otherCopys = bus.Open(AmpPath);
    ASSERT_NE(otherCopys, nullptr);
    store.WriteValue(UsbMarkKey, AmpPath, "0");
    EXPECT_FALSE(link.ConnectUsbDevice(AmpPath));
    link.OnDeviceChange(HidChange::Arrival, AmpPath);
    EXPECT_FALSE(link.StartupConnect());
    EXPECT_EQ(bus.Opens(), 1) << "only the other copy's open";
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_FALSE(worker.Exists());
}

TEST_F(HidLinkTest, ChangesWaitForTheViewAndTheWatchStartsOnce)
{
    EXPECT_TRUE(link.RegisterHidNotification(watch));
    EXPECT_TRUE(link.RegisterHidNotification(watch));
    EXPECT_EQ(watch.Starts(), 1);

    watch.Fire(HidChange::Arrival, KeyboardPath);
    watch.Fire(HidChange::Arrival, AmpPath);
    EXPECT_EQ(port.CountPosted(WM_HID_DEVICE_CHANGE), 2);
    EXPECT_EQ(bus.Opens(), 0);  // nothing happens on the watch's thread
    link.OnHidDeviceChangeMessage();
    EXPECT_TRUE(bus.IsOpen(AmpPath));
    EXPECT_EQ(DeviceConnected.load(), 1);
    link.OnHidDeviceChangeMessage();  // the second message finds nothing left
    EXPECT_EQ(bus.Opens(), 1);
}

TEST_F(HidLinkTest, CloseHandlesMessageReopensAndStartsTheWorker)
{
    ASSERT_TRUE(link.OnCloseUsbHandles());
    EXPECT_TRUE(worker.Exists());
    EXPECT_TRUE(bus.IsOpen(AmpPath));
    worker.StopTransfer(StopMode::Full);
    Unplug();
    EXPECT_FALSE(link.OnCloseUsbHandles());
    EXPECT_FALSE(worker.Exists());
}

}  // namespace
