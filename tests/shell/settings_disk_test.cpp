// The whole program and its settings file on a disk that syncs slowly. A start and LINK presses
// that change nothing write nothing, whatever they look at. The one change the program makes of
// its own while connecting, the in-use mark of the USB device it opens, is saved beside the
// window: the window goes on while the disk holds the mark's sync, and the device hears nothing
// until the mark is on disk, where every other copy of the program sees it.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "controls/bit_button.h"
#include "files/file_fault.h"
#include "link/hid_devices.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "link/transfer_worker.h"
#include "model/shared_state.h"
#include "platform/settings/ini_settings_store.h"
#include "shell/language_rules.h"
#include "shell/tuner_view.h"
#include "support/file_cases.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/wire_options.h"

namespace {

constexpr int LinkButton = 1413;

// A sync held at the gate waits through the link clock, as the link's threads do: link time goes on
// while the disk holds a write.
void WaitOnLinkTime(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                    const std::function<bool()>& open)
{
    std::function<bool()> test = open;
    LinkWait(changed, lock, test);
}

class SettingsDiskTest : public ::testing::Test, protected WithControlsApp {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }

    AppRig::Options Options(Wire wire)
    {
        AppRig::Options options = RigOptionsFor(wire);
        options.settingsStore = &store;
        options.marksStore = &store;
        options.documentsFolder = folder;
        return options;
    }
    void PressLink(AppRig& rig) { QTest::mouseClick(rig.View().Button(LinkButton), Qt::LeftButton); }
    // LINK on an open link, and its pause run out on the window's timer.
    bool Disconnect(AppRig& rig)
    {
        PressLink(rig);
        rig.timers->Advance(500);
        return rig.PumpUntil([&] { return LinkType == LinkNone && !rig.View().Link().worker.Exists(); });
    }
    // As another copy of the program finds the device's mark in the file.
    bool MarkedOnDisk(const std::string& device)
    {
        std::string data;
        return IniSettingsStore(path).ReadValue(UsbMarkKey, device, data);
    }
    // Link time runs on by ms, whatever else of the link waits.
    bool PassLinkTime(AppRig& rig, std::int64_t ms)
    {
        std::atomic<bool> slept{false};
        std::thread sleeper = StartLinkThread([&] {
            LinkSleep(ms);
            slept = true;
        });
        const bool passed = rig.PumpUntil([&] { return slept.load(); });
        sleeper.join();
        return passed;
    }

    const std::string folder = FreshFolder("settings-disk");
    const std::string path = folder + "/voxa218k.ini";
    IniSettingsStore store{path};
};

// The second start on the file the first one left, and LINK pressed four times over the network
// with no USB device attached (each connect looks for one, finds none and empties the marks' key):
// not one file is written, and with every sync held for good the window still answers each press.
TEST_F(SettingsDiskTest, AStartAndLinkPressesThatChangeNothingWriteNothing)
{
    {
        AppRig first(Options(Wire::Tcp));
        ASSERT_TRUE(first.Start(LocaleUsEnglish));
        ASSERT_TRUE(first.Connect());
        first.Stop();
    }
    ASSERT_TRUE(std::filesystem::exists(path));

    SyncGateScope gate(WaitOnLinkTime);
    gate.Close();
    gate.Spare(std::this_thread::get_id());
    AppRig rig(Options(Wire::Tcp));
    ASSERT_TRUE(rig.Start(LocaleUsEnglish));
    ASSERT_TRUE(rig.Connect());
    DeviceLink& link = rig.View().Link();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Link time stands while the link is down, so that the reachability ping does not connect
        // first: the next connect is LINK's.
        rig.linkClock->Hold();
        ASSERT_TRUE(Disconnect(rig));
        const int looks = rig.bus.Enumerations();
        PressLink(rig);
        EXPECT_GT(rig.bus.Enumerations(), looks) << "LINK did not look for a USB device";
        rig.linkClock->Release();
        ASSERT_TRUE(rig.PumpUntil([&] { return rig.Connected(); }));
    }
    ASSERT_TRUE(rig.PumpUntil([&] { return link.devices.MarksSaved() || gate.Waiting() > 0; }));
    EXPECT_EQ(gate.SparedSyncs(), 0) << "the window's thread synced";
    EXPECT_EQ(gate.Waiting(), 0) << "a write waits in its sync";
    EXPECT_EQ(gate.Syncs(), 0);
    EXPECT_EQ(gate.Replacements(), 0);
    EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front().text;
    gate.Open();
    rig.Stop();
}

// LINK with the amplifier on USB and the disk holding the mark's sync: the press returns, the
// window handles its events and link time runs on, while the device hears nothing and the file
// holds no mark yet. Once the sync ends the mark is on disk before the device's first request,
// and the link reads the device. The close's delete and the end's are saved too, beside the window.
TEST_F(SettingsDiskTest, AUsbConnectSavesItsMarkBesideTheWindowBeforeTheDeviceHearsAnything)
{
    AppRig rig(Options(Wire::Hid));
    ASSERT_TRUE(rig.Start(LocaleUsEnglish));
    ASSERT_TRUE(rig.Connect());
    DeviceLink& link = rig.View().Link();
    const std::string device = rig.hid.Path();
    EXPECT_TRUE(MarkedOnDisk(device));

    SyncGateScope gate(WaitOnLinkTime);
    gate.Spare(std::this_thread::get_id());
    ASSERT_TRUE(Disconnect(rig));
    ASSERT_TRUE(rig.PumpUntil([&] { return link.devices.MarksSaved(); }));
    EXPECT_FALSE(MarkedOnDisk(device));
    EXPECT_EQ(gate.Replacements(), 1);

    // Whether the mark was on disk when the device took its first request (-1: none yet).
    std::atomic<int> markedAtFirst{-1};
    rig.device.SetMangle([&](const devsim::SimFrame&, devsim::SimFrame&) {
        int none = -1;
        markedAtFirst.compare_exchange_strong(none, MarkedOnDisk(device) ? 1 : 0);
    });
    const int reports = rig.hid.ReportsWritten();
    gate.Close();
    PressLink(rig);  // one free device and no network: it opens at once
    ASSERT_TRUE(rig.PumpUntil([&] { return gate.Waiting() == 1 || gate.SparedSyncs() > 0; }));
    EXPECT_EQ(gate.SparedSyncs(), 0) << "the window's thread saved the mark";
    EXPECT_EQ(DeviceConnected.load(), 1);
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    EXPECT_TRUE(rig.PumpUntil([&] { return handled; })) << "the window's events wait";
    EXPECT_TRUE(PassLinkTime(rig, 2 * TransferWorker::UsbReplyLimitMs));
    EXPECT_EQ(rig.hid.ReportsWritten(), reports) << "the device heard the link before its mark was saved";
    EXPECT_FALSE(MarkedOnDisk(device));
    EXPECT_EQ(gate.Waiting(), 1);

    gate.Open();
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.Connected(); }));
    EXPECT_EQ(markedAtFirst.load(), 1);
    EXPECT_TRUE(MarkedOnDisk(device));
    EXPECT_EQ(gate.Replacements(), 2);
    EXPECT_EQ(gate.SparedSyncs(), 0);
    EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front().text;

    rig.device.SetMangle({});
    rig.Stop();
    EXPECT_FALSE(MarkedOnDisk(device)) << "the program's end left its mark behind";
}

// A copy of the program that had the amplifier open was killed and left its mark in the file.
// Nobody holds the device any more: the next start connects to it over USB and reads it, and its
// own mark takes the old one's place until its end.
TEST_F(SettingsDiskTest, AStartConnectsToTheAmplifierThatAKilledCopyLeftMarked)
{
    AppRig rig(Options(Wire::Hid));
    const std::string device = rig.hid.Path();
    {
        IniSettingsStore left(path);
        ASSERT_TRUE(left.CreateKey(UsbMarkKey));
        ASSERT_TRUE(left.WriteValue(UsbMarkKey, device, "0"));
    }
    ASSERT_TRUE(rig.Start(LocaleUsEnglish));
    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_TRUE(rig.bus.IsOpen(device));
    EXPECT_TRUE(MarkedOnDisk(device));
    EXPECT_TRUE(rig.boxes.empty()) << rig.boxes.front().text;
    rig.Stop();
    EXPECT_FALSE(MarkedOnDisk(device)) << "the program's end left its mark behind";
}

}  // namespace
