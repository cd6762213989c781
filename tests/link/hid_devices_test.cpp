// The HID device state: the attribute filter, the in-use marks shared by running copies, the
// choice and open rules, the worker's reopen and the report I/O around a time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "core/reset_all.h"
#include "link/hid_devices.h"
#include "link/link_state.h"
#include "link/settings_store.h"
#include "support/failing_settings_store.h"
#include "support/held_settings_store.h"
#include "support/hid_fakes.h"
#include "support/recording_view_port.h"

namespace {

// Lets the held disk go at the end of its scope, whatever the road out, so that a failed assertion
// never leaves a copy's end waiting on it for good. Made after the copies, so it goes before them.
struct LetGoAtEnd {
    HeldSettingsStore& store;
    ~LetGoAtEnd() { store.LetGo(); }
};

class HidDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        store.CreateKey(UsbMarkKey);
    }
    void TearDown() override { ResetAll(); }

    // As another copy sees it, once this copy's changes are saved.
    bool Marked(const std::string& path)
    {
        devices.WaitForMarks();
        std::string data;
        return store.ReadValue(UsbMarkKey, path, data) && data == "0";
    }
    // Another running copy of the program holds path: its mark is saved and it has the device open
    // (where the device is on the bus at all).
    void MarkByOtherCopy(const std::string& path)
    {
        store.WriteValue(UsbMarkKey, path, "0");
        if (std::unique_ptr<HidDeviceIo> held = bus.Open(path)) otherCopysDevices.push_back(std::move(held));
    }

    FakeHidBackend bus;
    std::vector<std::unique_ptr<HidDeviceIo>> otherCopysDevices;
    MemorySettingsStore store;
    HidDevices devices{bus, store};
};

TEST_F(HidDevicesTest, OnlyTheExactAttributesJoinTheList)
{
    struct Case {
        const char* path;
        std::uint16_t vid, pid, release;
        bool listed;
    };
    const Case cases[] = {
        {"/dev/hidraw0", 0x0483, 0x5750, 0x0200, true},
        {"/dev/hidraw1", 0x0484, 0x5750, 0x0200, false},  // other vendor
        {"/dev/hidraw2", 0x0483, 0x5751, 0x0200, false},  // other product
        {"/dev/hidraw3", 0x0483, 0x5750, 0x0201, false},  // other version
        {"/dev/hidraw4", 0x0000, 0x0000, 0x0000, false},
        {"/dev/hidraw5", 0x0483, 0x5750, 0x0200, true},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        bus.Add({c.path, c.vid, c.pid, c.release});
        if (c.listed) expected.push_back(c.path);
    }
    EXPECT_TRUE(devices.EnumerateHidDevices());
    EXPECT_EQ(devices.DeviceList(), expected);  // enumeration order kept
    for (const Case& c : cases) EXPECT_EQ(devices.IsAmplifierPath(c.path), c.listed) << c.path;
}

TEST_F(HidDevicesTest, NoDeviceWipesEveryCopysMarksAndStopsReportIo)
{
    bus.Add({"/dev/hidraw0", 0x046d, 0xc52b, 0x1200});  // a mouse receiver
    MarkByOtherCopy("/dev/hidraw7");
    TransferOn = 1;
    EXPECT_FALSE(devices.EnumerateHidDevices());
    EXPECT_TRUE(devices.DeviceList().empty());
    devices.WaitForMarks();
    EXPECT_TRUE(store.KeyExists(UsbMarkKey));
    EXPECT_TRUE(store.Values(UsbMarkKey).empty());
    EXPECT_EQ(TransferOn.load(), 0);
}

TEST_F(HidDevicesTest, BrokenEnumerationKeepsThePartialListAndTheMarks)
{
    bus.AddAmplifier("/dev/hidraw0");
    bus.AddAmplifier("/dev/hidraw1");
    bus.BreakEnumerationAfter(1);
    MarkByOtherCopy("/dev/hidraw9");
    TransferOn = 1;
    EXPECT_FALSE(devices.EnumerateHidDevices());
    EXPECT_EQ(devices.DeviceList(), std::vector<std::string>{"/dev/hidraw0"});
    EXPECT_TRUE(Marked("/dev/hidraw9"));
    EXPECT_EQ(TransferOn.load(), 1);
}

TEST_F(HidDevicesTest, DeviceMarkedByAnotherCopyIsSkipped)
{
    bus.AddAmplifier("/dev/hidraw0");
    bus.AddAmplifier("/dev/hidraw1");
    MarkByOtherCopy("/dev/hidraw0");
    EXPECT_EQ(devices.FreeDevices(), std::vector<std::string>{"/dev/hidraw1"});

    EXPECT_TRUE(devices.OpenFirstHidDevice());
    EXPECT_EQ(devices.Target(), "/dev/hidraw1");
    EXPECT_TRUE(bus.IsOpen("/dev/hidraw1"));
    EXPECT_EQ(bus.Opens(), 2) << "the other copy's and this one's";
    EXPECT_TRUE(Marked("/dev/hidraw1"));
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_EQ(TransferOn.load(), 1);
    EXPECT_TRUE(devices.IsOpen());
}

TEST_F(HidDevicesTest, EveryDeviceMarkedOpensNothing)
{
    bus.AddAmplifier("/dev/hidraw0");
    bus.AddAmplifier("/dev/hidraw1");
    MarkByOtherCopy("/dev/hidraw0");
    MarkByOtherCopy("/dev/hidraw1");
    const int othersOpens = bus.Opens();
    ConnectionTarget = "/dev/hidraw1";
    LinkType = LinkNetwork;
    EXPECT_FALSE(devices.OpenFirstHidDevice());
    EXPECT_EQ(devices.Target(), "");
    EXPECT_EQ(bus.Opens(), othersOpens);
    EXPECT_EQ(LinkType.load(), LinkNetwork);  // left as it was
    EXPECT_FALSE(devices.IsOpen());
}

TEST_F(HidDevicesTest, FreeTargetIsReusedWithoutEnumeration)
{
    bus.AddAmplifier("/dev/hidraw0");
    bus.AddAmplifier("/dev/hidraw1");
    ConnectionTarget = "/dev/hidraw1";
    EXPECT_TRUE(devices.ChooseHidDevice());
    EXPECT_EQ(bus.Enumerations(), 0);
    EXPECT_TRUE(devices.OpenFirstHidDevice());
    EXPECT_EQ(bus.Enumerations(), 0);
    EXPECT_TRUE(bus.IsOpen("/dev/hidraw1"));
}

TEST_F(HidDevicesTest, GoneTargetFallsBackToThePresentDevices)
{
    // The device restarted (after a firmware update) under a new path: the remembered path is
    // still free but no longer opens, and the device is found where it is now.
    bus.AddAmplifier("/dev/hidraw3");
    ConnectionTarget = "/dev/hidraw0";
    DeviceListA = {"/dev/hidraw0"};
    EXPECT_TRUE(devices.OpenFirstHidDevice());
    EXPECT_EQ(devices.Target(), "/dev/hidraw3");
    EXPECT_TRUE(Marked("/dev/hidraw3"));
    EXPECT_FALSE(Marked("/dev/hidraw0"));
}

TEST_F(HidDevicesTest, FailedOpenMarksNothing)
{
    bus.AddAmplifier("/dev/hidraw0");
    bus.SetOpenable("/dev/hidraw0", false);
    TransferOn = 0;
    ConnectionTarget = "/dev/hidraw0";
    EXPECT_FALSE(devices.OpenHidDevice());
    EXPECT_FALSE(devices.IsOpen());
    EXPECT_FALSE(Marked("/dev/hidraw0"));
    EXPECT_EQ(TransferOn.load(), 0);
    EXPECT_FALSE(devices.OpenFirstHidDevice());
    EXPECT_EQ(devices.Target(), "");
}

TEST_F(HidDevicesTest, MissingKeyMeansFreeAndMarksNothing)
{
    store.DeleteKey(UsbMarkKey);
    ConnectionTarget = "/dev/hidraw0";
    EXPECT_TRUE(devices.WriteUsbPathValue());
    devices.WaitForMarks();
    EXPECT_FALSE(store.KeyExists(UsbMarkKey));  // nothing written without the key
    EXPECT_TRUE(devices.DeleteUsbPathValue());
    EXPECT_TRUE(devices.IsHidDeviceFree("/dev/hidraw0"));
    devices.WaitForMarks();
    EXPECT_TRUE(store.KeyExists(UsbMarkKey));  // the free test created it
}

TEST_F(HidDevicesTest, SecondCopyCannotTakeAnOpenDevice)
{
    bus.AddAmplifier("/dev/hidraw0");
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    devices.WaitForMarks();  // as the worker waits for it before it uses the device

    HidDevices otherCopy{bus, store};
    EXPECT_TRUE(otherCopy.FreeDevices().empty());
    EXPECT_FALSE(otherCopy.OpenFirstHidDevice());
    // Even past the mark, the open itself is exclusive.
    store.DeleteValue(UsbMarkKey, "/dev/hidraw0");
    EXPECT_FALSE(otherCopy.OpenFreePath("/dev/hidraw0"));
}

TEST_F(HidDevicesTest, WorkerReopenNeverJumpsToAnotherDevice)
{
    bus.AddAmplifier("/dev/hidraw0");
    bus.AddAmplifier("/dev/hidraw1");
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    ASSERT_EQ(devices.Target(), "/dev/hidraw0");

    devices.Close();
    EXPECT_TRUE(devices.Reopen());
    EXPECT_TRUE(bus.IsOpen("/dev/hidraw0"));

    devices.Close();
    bus.SetPresent("/dev/hidraw0", false);
    EXPECT_FALSE(devices.Reopen());
    EXPECT_FALSE(bus.IsOpen("/dev/hidraw1"));
    EXPECT_EQ(devices.Target(), "/dev/hidraw0");
}

TEST_F(HidDevicesTest, CloseDropsTheHandleAndZeroesBothReports)
{
    bus.AddAmplifier("/dev/hidraw0");
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    HidReport out{};
    out[1] = 0xAA;
    ASSERT_EQ(devices.WriteReport(out.data(), 20), IoStatus::Ok);
    HidReport in{};
    in[1] = 0x55;
    bus.QueueInput("/dev/hidraw0", in);
    HidReport got{};
    ASSERT_EQ(devices.ReadReport(got.data(), 10), IoStatus::Ok);
    EXPECT_EQ(devices.OutputReport()[1], 0xAA);
    EXPECT_EQ(devices.InputReport()[1], 0x55);

    devices.CloseDevice();
    EXPECT_FALSE(devices.IsOpen());
    EXPECT_FALSE(bus.IsOpen("/dev/hidraw0"));
    EXPECT_EQ(devices.OutputReport(), HidReport{});
    EXPECT_EQ(devices.InputReport(), HidReport{});
    EXPECT_EQ(devices.WriteReport(out.data(), 20), IoStatus::Closed);
    EXPECT_EQ(devices.ReadReport(got.data(), 10), IoStatus::Closed);
}

TEST_F(HidDevicesTest, LateRepliesAreDrainedAfterATimeOut)
{
    bus.AddAmplifier("/dev/hidraw0");
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    HidReport late{};
    late[1] = 0xAA;  // the start of a reply that came too late
    for (int i = 0; i < 3; ++i) bus.QueueInput("/dev/hidraw0", late);
    devices.DiscardInput();
    EXPECT_EQ(bus.QueuedInput("/dev/hidraw0"), 0u);

    // A device that never stops sending cannot hold the drain.
    for (int i = 0; i < HidDevices::DrainLimit + 10; ++i) bus.QueueInput("/dev/hidraw0", late);
    devices.DiscardInput();
    EXPECT_EQ(bus.QueuedInput("/dev/hidraw0"), 10u);
}

TEST_F(HidDevicesTest, UnpluggedDeviceFailsItsReportIo)
{
    bus.AddAmplifier("/dev/hidraw0");
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    bus.SetPresent("/dev/hidraw0", false);
    HidReport report{};
    EXPECT_EQ(devices.WriteReport(report.data(), 20), IoStatus::Failed);
    EXPECT_EQ(devices.ReadReport(report.data(), 10), IoStatus::Failed);
}

TEST_F(HidDevicesTest, ThreadsShareTheDeviceStateSafely)
{
    // The UI enumerates on device changes while the worker reopens and the update thread opens.
    for (int i = 0; i < 4; ++i) bus.AddAmplifier("/dev/hidraw" + std::to_string(i));
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            devices.Close();
            devices.Reopen();
        }
    });
    std::thread update([&] {
        while (!stop) {
            devices.DeleteUsbPathValue();
            devices.ReopenHidDevice();
        }
    });
    for (int i = 0; i < 300; ++i) {
        devices.EnumerateHidDevices();
        const std::vector<std::string> list = devices.DeviceList();
        EXPECT_EQ(list.size(), 4u);
        devices.FreeDevices();
        HidReport r{};
        devices.ReadReport(r.data(), 0);
    }
    stop = true;
    worker.join();
    update.join();
}

// The device's in-use mark that cannot be saved would let another copy take the open device: the
// user is told.
TEST(HidDevicesMarks, AnInUseMarkThatCannotBeSavedIsTold)
{
    ResetAll();
    RecordingViewPort port;
    FailingSettingsStore store;
    FakeHidBackend bus;
    HidDevices devices(bus, store);
    devices.EnsureUsbRegistryKey();
    devices.WaitForMarks();
    bus.AddAmplifier("/dev/hidraw0");
    store.failing = true;
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    devices.WaitForMarks();
    ASSERT_EQ(port.Notices().size(), 1u);
    EXPECT_NE(port.Notices()[0].first.find(store.reason.path), std::string::npos) << port.Notices()[0].first;
    devices.CloseDevice();
    ResetAll();
}

// The marks are saved off the thread that opens and closes the device, in the order they were
// made: the open and the close return while the disk still holds the open's mark, this copy counts
// its own changes as made at once, and the close's delete comes after the write, never before, so
// no mark is left behind.
TEST(HidDevicesMarks, AnOpenAndACloseReturnWhileTheMarkIsSavedAndLeaveNoMark)
{
    ResetAll();
    HeldSettingsStore store;
    store.CreateKey(UsbMarkKey);
    FakeHidBackend bus;
    bus.AddAmplifier("/dev/hidraw0");
    HidDevices devices(bus, store);
    store.Spare(std::this_thread::get_id());
    store.Hold();

    ASSERT_TRUE(devices.OpenFirstHidDevice());
    ASSERT_TRUE(store.WaitForWaiting(1)) << "the mark was saved on the thread that opened the device";
    EXPECT_FALSE(devices.MarksSaved());
    EXPECT_FALSE(devices.WaitForMark(0)) << "the open's mark is not on disk yet";
    EXPECT_FALSE(devices.IsHidDeviceFree("/dev/hidraw0")) << "this copy holds it";
    HidDevices otherCopy{bus, store};
    EXPECT_FALSE(otherCopy.IsHidDeviceFree("/dev/hidraw0")) << "nothing is saved yet, but this copy holds it";

    devices.CloseDevice();
    EXPECT_TRUE(devices.DeleteUsbPathValue());
    EXPECT_EQ(store.SparedChanges(), 0) << "a change waited on the thread that opened and closed";

    store.LetGo();
    devices.WaitForMarks();
    EXPECT_TRUE(devices.MarksSaved());
    EXPECT_TRUE(store.Values(UsbMarkKey).empty()) << "the delete ran before the write";
    EXPECT_TRUE(otherCopy.IsHidDeviceFree("/dev/hidraw0"));

    // Opened again, its mark on disk: taken for the others while this copy holds it. Closed while
    // the disk holds the delete: free again at once, for this copy and, since nobody holds the
    // device any more, for the others too, though the mark is still in the file.
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    devices.WaitForMarks();
    EXPECT_FALSE(otherCopy.IsHidDeviceFree("/dev/hidraw0"));
    store.Hold();
    devices.CloseDevice();
    EXPECT_TRUE(devices.DeleteUsbPathValue());
    ASSERT_TRUE(store.WaitForWaiting(1)) << "the delete was saved on the thread that closed the device";
    EXPECT_TRUE(devices.IsHidDeviceFree("/dev/hidraw0"));
    EXPECT_EQ(store.Values(UsbMarkKey).count("/dev/hidraw0"), 1u);
    EXPECT_TRUE(otherCopy.IsHidDeviceFree("/dev/hidraw0"));
    store.LetGo();
    devices.WaitForMarks();
    EXPECT_TRUE(store.Values(UsbMarkKey).empty());
    ResetAll();
}

// Where the device's hold can be asked, it decides. A mark counts only while a copy holds its
// device: one left by a copy that has gone (a crash, a kill, a power cut: nobody holds the device)
// keeps nobody out, the device is offered, chosen and opened like a free one, and this copy's mark
// takes the old one's place. A device that another running copy holds stays refused, with its mark
// or without it; asking never takes the hold from it. Where the hold cannot be asked (a node this
// user may not read), the marks decide: a marked device is refused, whether or not the copy that
// marked it still runs, and an unmarked one is offered, even one that a copy holds (its open then
// fails on the hold itself).
TEST_F(HidDevicesTest, TheHoldDecidesWhereItCanBeAskedAndTheMarksWhereItCannot)
{
    const struct {
        const char* what;
        bool marked;
        bool held;  // by another running copy
        bool freeByHold;
        bool freeByMarks;
    } cases[] = {
        {"no mark", false, false, true, true},
        {"the mark of a copy that has gone", true, false, true, false},
        {"the mark of a running copy", true, true, false, false},
        {"a running copy's device without its mark", false, true, false, true},
    };
    const std::string path = "/dev/hidraw0";
    bus.AddAmplifier(path);
    for (const bool askable : {true, false}) {
        bus.SetHoldAskable(path, askable);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (askable ? "" : ", the hold cannot be asked"));
            std::unique_ptr<HidDeviceIo> other = c.held ? bus.Open(path) : nullptr;
            if (c.marked) store.WriteValue(UsbMarkKey, path, "0");
            ConnectionTarget = "";
            const bool free = askable ? c.freeByHold : c.freeByMarks;
            const bool opens = free && !c.held;

            EXPECT_EQ(devices.IsHidDeviceFree(path), free);
            EXPECT_EQ(devices.FreeDevices(), free ? std::vector<std::string>{path} : std::vector<std::string>{});
            EXPECT_EQ(devices.ChooseHidDevice(), free);
            EXPECT_EQ(devices.OpenFirstHidDevice(), opens);
            EXPECT_EQ(devices.IsOpen(), opens);
            EXPECT_EQ(bus.IsOpen(path), opens || c.held);
            EXPECT_EQ(Marked(path), c.marked || opens) << "this copy's own mark is saved";
            if (opens) {
                // Held now by this copy: the others are kept out, and this copy's close frees it.
                HidDevices otherCopy{bus, store};
                EXPECT_FALSE(otherCopy.IsHidDeviceFree(path));
                EXPECT_TRUE(otherCopy.FreeDevices().empty());
                EXPECT_FALSE(otherCopy.OpenFreePath(path));
                devices.CloseDevice();
                devices.DeleteUsbPathValue();
                EXPECT_TRUE(devices.IsHidDeviceFree(path)) << "this copy's own close";
                EXPECT_FALSE(Marked(path));
            }
            other.reset();
            store.DeleteValue(UsbMarkKey, path);
        }
    }
}

// Copy A's change of the marks waits for the disk while copy B opens the amplifier under a path
// whose mark stands and saves its own mark there, which changes nothing; then A's change is saved
// and takes B's mark with it. A's change is a late delete (A closed the device just before B
// opened it) or a wipe decided on B's earlier mark (no amplifier was found; B closed, and the
// amplifier came back under the same path). B holds the device without a mark: neither A nor a
// third copy is offered it, while A's change waits nor after. Once B closes it, both are.
TEST(HidDevicesMarks, ACopysDeviceIsTakenThoughAnotherCopysLateChangeRemovedItsMark)
{
    enum class Late { Delete, Wipe };
    const std::string path = "/dev/hidraw0";
    for (const Late late : {Late::Delete, Late::Wipe}) {
        SCOPED_TRACE(late == Late::Delete ? "a late delete" : "a wipe of the same name");
        ResetAll();
        HeldSettingsStore store;  // A's disk, which the test holds; B writes past it
        store.CreateKey(UsbMarkKey);
        FakeHidBackend bus;
        bus.AddAmplifier(path);
        HidDevices a(bus, store);
        const LetGoAtEnd letGo{store};
        std::unique_ptr<HidDeviceIo> b;
        if (late == Late::Delete) {
            ASSERT_TRUE(a.OpenFirstHidDevice());
            a.WaitForMarks();
            store.Hold();
            a.CloseDevice();
            a.DeleteUsbPathValue();
            ASSERT_TRUE(store.WaitForWaiting(1));
        } else {
            b = bus.Open(path);
            ASSERT_NE(b, nullptr);
            store.MemorySettingsStore::WriteValue(UsbMarkKey, path, "0");
            bus.SetPresent(path, false);
            store.Hold();
            EXPECT_TRUE(a.FreeDevices().empty());
            ASSERT_TRUE(store.WaitForWaiting(1));
            b.reset();
            store.MemorySettingsStore::DeleteValue(UsbMarkKey, path);
            bus.SetPresent(path, true);
        }
        b = bus.Open(path);
        ASSERT_NE(b, nullptr);
        store.MemorySettingsStore::WriteValue(UsbMarkKey, path, "0");

        HidDevices third(bus, store);
        const auto expectTaken = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_FALSE(a.IsHidDeviceFree(path));
            EXPECT_TRUE(a.FreeDevices().empty());
            EXPECT_FALSE(third.IsHidDeviceFree(path));
            EXPECT_TRUE(third.FreeDevices().empty());
        };
        expectTaken("while A's change waits");
        store.LetGo();
        a.WaitForMarks();
        ASSERT_EQ(store.Values(UsbMarkKey).count(path), 0u) << "A's change left B's mark";
        expectTaken("once A's change is saved");

        b.reset();
        EXPECT_EQ(a.FreeDevices(), std::vector<std::string>{path});
        EXPECT_EQ(third.FreeDevices(), std::vector<std::string>{path});
    }
    ResetAll();
}

// The first run: there is no marks' key on disk yet, and the disk still holds its creation. The
// device this copy has just opened is taken, for this copy too, and is not offered again.
TEST(HidDevicesMarks, AFirstRunCountsItsOwnOpenBeforeTheKeyIsOnDisk)
{
    ResetAll();
    HeldSettingsStore store;
    FakeHidBackend bus;
    const std::string path = "/dev/hidraw0";
    bus.AddAmplifier(path);
    HidDevices devices(bus, store);
    store.Hold();
    devices.EnsureUsbRegistryKey();
    ASSERT_TRUE(store.WaitForWaiting(1));
    ASSERT_TRUE(devices.OpenFirstHidDevice());
    ASSERT_FALSE(store.KeyExists(UsbMarkKey)) << "the key reached the disk before the test could hold it";

    EXPECT_FALSE(devices.IsHidDeviceFree(path));
    EXPECT_TRUE(devices.FreeDevices().empty());

    store.LetGo();
    devices.WaitForMarks();
    std::string data;
    EXPECT_TRUE(store.ReadValue(UsbMarkKey, path, data));
    EXPECT_FALSE(devices.IsHidDeviceFree(path));
    devices.CloseDevice();
    ResetAll();
}

// No amplifier is found, so the marks are wiped, and the disk holds the wipe. Meanwhile the
// amplifier comes, and another copy opens it and saves its mark: while the wipe's own removal waits
// for the disk, or before it even begins, behind an earlier change of this copy that the disk still
// holds. That mark is the other copy's, saved after the wipe was decided: while the wipe waits the
// device counts as taken for this copy, and once the wipe is saved the mark is still there. The
// mark that stood when the wipe was decided goes. Where the device's hold cannot be asked, the
// mark alone keeps this copy out: the wipe waiting hides no mark but those it decided on.
TEST(HidDevicesMarks, AWipeLeavesTheMarksSavedAfterItWasDecided)
{
    const struct {
        const char* when;  // the other copy saves its mark
        bool behindAnEarlierChange;
        bool askable;  // the device's hold
    } cases[] = {
        {"while the wipe's removal waits", false, true},
        {"before the wipe's save begins", true, true},
        {"while the wipe's removal waits, the hold cannot be asked", false, false},
        {"before the wipe's save begins, the hold cannot be asked", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ResetAll();
        HeldSettingsStore store;
        store.CreateKey(UsbMarkKey);
        const std::string gone = "/dev/hidraw7";  // a copy that has gone
        const std::string path = "/dev/hidraw0";
        store.WriteValue(UsbMarkKey, gone, "0");
        FakeHidBackend bus;
        bus.Add({"/dev/hidraw1", 0x046d, 0xc52b, 0x1200});  // a mouse receiver, no amplifier
        HidDevices devices(bus, store);
        const LetGoAtEnd letGo{store};
        store.Hold();
        if (c.behindAnEarlierChange) devices.EnsureUsbRegistryKey();
        EXPECT_TRUE(devices.FreeDevices().empty());
        ASSERT_TRUE(store.WaitForWaiting(1));

        bus.AddAmplifier(path);
        bus.SetHoldAskable(path, c.askable);
        std::unique_ptr<HidDeviceIo> otherCopys = bus.Open(path);
        ASSERT_NE(otherCopys, nullptr);
        store.MemorySettingsStore::WriteValue(UsbMarkKey, path, "0");  // its own disk, not held

        EXPECT_FALSE(devices.IsHidDeviceFree(path)) << "the wipe hid the other copy's mark";
        EXPECT_TRUE(devices.FreeDevices().empty());
        EXPECT_FALSE(devices.OpenFirstHidDevice());
        store.LetGo();
        devices.WaitForMarks();
        const std::map<std::string, std::string> left = store.Values(UsbMarkKey);
        EXPECT_EQ(left.count(path), 1u) << "the wipe deleted a mark saved after it was decided";
        EXPECT_EQ(left.count(gone), 0u);
        EXPECT_FALSE(devices.IsHidDeviceFree(path));
    }
    ResetAll();
}

}  // namespace
