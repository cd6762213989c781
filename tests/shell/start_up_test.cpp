// The program's start-up path, end to end on the offscreen platform: the application starts the
// main window against the simulated device behind the fake HID bus (and its TCP server on
// 127.0.0.1 for the network search), the connect timer fires on the stepped clock, the version is
// checked, the full read fills the view, the level panel's step buttons reach the device, and an unplug
// shows the link state and the failure box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>

#include "controls/bit_button.h"
#include "files/file_fault.h"
#include "controls/combo_button.h"
#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "devsim/sim_tcp_server.h"
#include "link/link_clock.h"
#include "link/link_state.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "platform/gui/timers.h"
#include "platform/os/tcp_socket.h"
#include "shell/gain_dlg.h"
#include "output/out_route_dlg.h"
#include "output/output_tile_strip.h"
#include "shell/language_rules.h"
#include "shell/link_status_text.h"
#include "shell/main_frame.h"
#include "shell/tuner_app.h"
#include "platform/settings/ini_settings_store.h"
#include "shell/view_defaults.h"
#include "support/die_with_parent.h"
#include "support/file_cases.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/model_world.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

// The user steps the level panel to a level with its step buttons.
void StepLevelTo(CGainDlg& panel, int level) {
    for (int i = 0; i < 70 && panel.Level() != level; ++i)
        (panel.Level() < level ? panel.StepUpButton() : panel.StepDownButton())->click();
    ASSERT_EQ(panel.Level(), level);
}

class StartUp : public ::testing::Test, protected WithControlsApp {
protected:
    void Start(int locale = 0x409, const std::string& storedLanguage = {}) {
        ASSERT_TRUE(rig_.Start(locale, storedLanguage));
    }
    CTunerView& View() { return rig_.View(); }
    bool PumpUntil(const std::function<bool()>& done) { return rig_.PumpUntil(done); }
    bool Connected() { return rig_.Connected(); }

    AppRig rig_;
    devsim::SimDevice& device_ = rig_.device;
    devsim::SimHidDevice& hid_ = rig_.hid;
    SteppedTimerClock& timers_ = *rig_.timers;
    FakeHidBackend& bus_ = rig_.bus;
    FakeHidWatch& watch_ = rig_.watch;
    std::vector<RecordedBox>& boxes_ = rig_.boxes;
};

TEST_F(StartUp, ConnectsReadsShowsEditsAndLosesTheDevice) {
    // The device holds values that differ from the program's defaults.
    std::vector<std::uint8_t> image = device_.Image(0);
    WriteI16(image.data() + OutputRowStart(2) + OutRow::Gain, 420);
    WriteI16(image.data() + OutputRowStart(10) + OutRow::Gain, 555);
    device_.SetImage(0, image);
    device_.SetRow(2, {3, 0, 11, 22, 33, 44, 55, 0});   // source 3 (AUX): level in byte 4
    device_.SetRow(6, {22, 23, 6, 12, 14, 17, 13, 16});
    device_.SetRow(7, {21, 1, 7, 0, 0, 0, 0, 0});

    Start();
    CTunerView& view = View();
    EXPECT_EQ(rig_.App().Frame()->size(), QSize(1283, 732));
    EXPECT_EQ(rig_.App().Frame()->mask().boundingRect(), QRect(2, 2, 1279, 728));
    EXPECT_FALSE(DeviceConnected);

    // Nothing happens before the 300 ms connect timer.
    timers_.Advance(299);
    QCoreApplication::processEvents();
    EXPECT_EQ(bus_.Opens(), 0);
    timers_.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Connected(); }));

    EXPECT_EQ(LinkType, LinkUsb);
    EXPECT_EQ(view.LinkText()->Text(), QStringLiteral("Connected device"));
    EXPECT_FALSE(view.LinkText()->Blinking());
    // The view shows the device's values.
    EXPECT_EQ(view.Model().GetOutput(2)->GetGain(), 420);
    auto& tiles = static_cast<OutputTileStrip&>(view.Tiles());
    EXPECT_EQ(tiles.Tile(2)->KeptGain(), 420);
    EXPECT_EQ(tiles.Tile(10)->KeptGain(), 555);
    EXPECT_EQ(tiles.Tile(0)->PositionCaption(), QStringLiteral("L-Subwoofer"));
    EXPECT_EQ(tiles.Tile(9)->PositionCaption(), QStringLiteral("FL-Tweeter"));
    EXPECT_EQ(view.Gain().Level(), 33);
    EXPECT_EQ(view.DropList(4705)->GetCurSel(), 2);  // AUX
    EXPECT_TRUE(view.Output().Widget()->isVisible());
    // The same window in the two Chinese interfaces, and back: the input list keeps its entry.
    view.ToggleLanguage(1);
    EXPECT_EQ(LanguageFlag, 2);
    EXPECT_EQ(view.LinkText()->Text().toStdString(), UiText(ConnectedTextCn));
    EXPECT_EQ(view.DropList(4705)->GetCurSel(), 2);
    LanguageFlag = 1;
    view.ToggleLanguage(0);
    view.ToggleLanguage(1);
    EXPECT_EQ(LanguageFlag, 0);
    EXPECT_EQ(view.DropList(4705)->GetCurSel(), 2);

    // The level panel's edit: source 3's level byte goes out in the input row.
    device_.ClearLog();
    StepLevelTo(*rig_.GainPanel(), 40);
    ASSERT_TRUE(PumpUntil([&] { return device_.Row(2)[4] == 40; }));
    EXPECT_EQ(device_.Row(2)[5], 44) << "the other sources' levels stay";
    EXPECT_TRUE(view.EchoHold());

    // The cable goes: the link state shows it and the failure box comes.
    hid_.Unplug();
    watch_.Fire(HidChange::Removal, hid_.Path());
    ASSERT_TRUE(PumpUntil([&] { return !DeviceConnected && !boxes_.empty(); }));
    EXPECT_EQ(view.LinkText()->Text(), QStringLiteral("Not connected devices"));
    EXPECT_TRUE(view.LinkText()->Blinking());
    EXPECT_EQ(boxes_.back().text, UsbFailTextEn);

    rig_.App().ExitInstance();
    rig_.App().ExitInstance();
}

TEST_F(StartUp, ShutdownRunsOnceByTheCloseButtonThenTheWindow) {
    Start();
    CTunerView* view = &View();
    view->Button(2773)->click();
    EXPECT_EQ(view->ShutdownCount(), 1);
    view->Shutdown();
    EXPECT_EQ(view->ShutdownCount(), 1);
}

TEST_F(StartUp, ARegistrationSwitchEndsWithoutAWindow) {
    CTunerApp app;
    AppEnvironment env;
    env.link = {&rig_.bus, &rig_.marks, &rig_.socket, &rig_.adapters, &rig_.pinger, &rig_.watch};
    env.arguments = {"/UnregServer"};
    EXPECT_FALSE(app.InitInstance(std::move(env)));
    EXPECT_EQ(app.Frame(), nullptr);
}

TEST_F(StartUp, LanguageFromLocaleAndStoredName) {
    const struct { int locale; const char* stored; int flag; const char* name; } cases[] = {
        {0x804, "", 1, "Chinese"}, {0x404, "", 2, "TradChinese"}, {0x804, "TradChinese", 1, "TradChinese"},
        {0x409, "english", 0, "english"},
    };
    for (const auto& c : cases) {
        Start(c.locale, c.stored);
        EXPECT_EQ(LanguageFlag, c.flag) << c.locale << " " << c.stored;
        EXPECT_EQ(rig_.Settings().ReadLanguageName(), LanguageNameFor(c.flag)) << "applying the language stores its name";
        rig_.Stop();
    }
}

}  // namespace

// The settings file takes no change during start-up and the first language toggle (a full disk):
// the program's own box tells it once, and only after the start, when the window is there; the
// file is left as it was and the interface still changes its language.
TEST(SettingsStartUp, ASaveThatFailsIsToldOnceInTheProgramsBoxAfterTheStart) {
    ControlsApp();
    const std::string folder = FreshFolder("start-up-settings");
    const std::string path = folder + "/voxa218k.ini";
    PutFile(path, "[DspMcu]\n.=\nName=\nPath=\nLanguage=English\n");
    const std::vector<unsigned char> before = FileContent(path);
    IniSettingsStore store(path);
    AppRig::Options options;
    options.settingsStore = &store;
    options.documentsFolder = folder;
    AppRig rig(options);
    {
        const FileFaultScope full(FileFault{});
        ASSERT_TRUE(rig.Start(LocaleUsEnglish));
        EXPECT_TRUE(rig.boxes.empty()) << "no box before the window is up";
        rig.View().OnCommand(729);
        EXPECT_EQ(LanguageFlag, 2);
    }
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.boxes.empty(); }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text.rfind("The settings could not be saved: " + path + ": cannot write the file: ", 0), 0u)
        << rig.boxes[0].text;
    EXPECT_EQ(FileContent(path), before);
    rig.Stop();
    std::filesystem::remove_all(folder);
}

namespace {

// Another copy of the program that holds the settings file's lock (its folder and its lock file)
// and never lets go, in a process of its own, until the object goes.
class ForeverLockHolder {
public:
    explicit ForeverLockHolder(const std::string& file) {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        const std::string name = file + ".lck";
        int ready[2];
        if (::pipe(ready) != 0) return;
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            DieWithParent(parent);
            const int a = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            const int b = ::open(name.c_str(), O_RDWR | O_CREAT, 0600);
            const bool held = ::flock(a, LOCK_EX) == 0 && ::flock(b, LOCK_EX) == 0;
            if (!held || ::write(ready[1], "x", 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char x = 0;
        held_ = pid_ > 0 && ::read(ready[0], &x, 1) == 1;
        ::close(ready[0]);
    }
    ~ForeverLockHolder() { LetGo(); }
    ForeverLockHolder(const ForeverLockHolder&) = delete;
    ForeverLockHolder& operator=(const ForeverLockHolder&) = delete;

    bool Held() const { return held_; }
    void LetGo() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace

// Another copy keeps the settings file locked and never lets go: the start-up and the user's
// language switch go on, the save fails once the lock's limit has passed, the user is told once
// in the program's box and the file is left as it was. Once that copy has gone, the next switch
// is saved. The lock is never released while the window waits, so the wait for the box only ends
// by the limit.
TEST(SettingsStartUp, ALockThatIsNeverReleasedFailsTheSaveAndTheWindowGoesOn) {
    ControlsApp();
    const std::string folder = FreshFolder("start-up-settings-lock");
    const std::string path = folder + "/voxa218k.ini";
    PutFile(path, "[DspMcu]\n.=\nName=\nPath=\nLanguage=English\n");
    const std::vector<unsigned char> before = FileContent(path);
    ForeverLockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    IniSettingsStore store(path);
    AppRig::Options options;
    options.settingsStore = &store;
    options.documentsFolder = folder;
    AppRig rig(options);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.Start(LocaleUsEnglish));
    const int english = LanguageFlag;
    rig.SwitchLanguage();
    EXPECT_NE(LanguageFlag, english) << "the interface changes its language all the same";
    ASSERT_TRUE(rig.PumpUntil([&] { return !rig.boxes.empty(); }, 30));
    // A probe, never a limit: how long the start and the switch kept the window.
    std::cout << "[   NOTE   ] start-up and switch with the lock held: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
              << " ms\n";
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text.rfind("The settings could not be saved: " + path + ": another window of the program keeps the file locked", 0), 0u)
        << rig.boxes[0].text;
    EXPECT_EQ(FileContent(path), before);

    holder.LetGo();
    rig.SwitchLanguage();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(rig.boxes.size(), 1u) << "told once per run";
    std::string stored;
    EXPECT_TRUE(IniSettingsStore(path).ReadValue("Software/VOXT218K_ZAZO-AV1.00_GB2312.exe/DspMcu", "Language", stored));
    EXPECT_EQ(stored, LanguageNameFor(LanguageFlag));
    rig.Stop();
    std::filesystem::remove_all(folder);
}

// No amplifier on USB: the start-up connect finds none and starts the network search, which
// finds the simulated device's module on loopback (the address the test set) and connects.
TEST(NetworkStartUp, FindsTheDeviceOnLoopbackReadsItAndLosesIt) {
    ControlsApp();
    AppRig::Options options;
    options.usbPlugged = false;
    options.networkReachable = true;
    AppRig rig(options);
    ASSERT_EQ(DeviceIpAddress.Get(), "127.0.0.1");
    std::vector<std::uint8_t> image = rig.device.Image(0);
    WriteI16(image.data() + OutputRowStart(7) + OutRow::Gain, 333);
    rig.device.SetImage(0, image);
    rig.device.SetRow(2, {1, 0, 11, 25, 33, 44, 55, 0});   // source 1 (Bluetooth): level in byte 3

    ASSERT_TRUE(rig.Start());
    CTunerView& view = rig.View();
    EXPECT_EQ(rig.server.Connections(), 0) << "nothing before the connect timer";
    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(LinkType, LinkNetwork);
    EXPECT_EQ(rig.bus.Opens(), 0);
    EXPECT_GE(rig.pinger.pings, 1);
    EXPECT_EQ(rig.pinger.lastAddress, "127.0.0.1");
    EXPECT_EQ(rig.server.Connections(), 1);
    EXPECT_EQ(view.LinkText()->Text(), QStringLiteral("Connected device"));
    EXPECT_EQ(view.Model().GetOutput(7)->GetGain(), 333);
    EXPECT_EQ(static_cast<OutputTileStrip&>(view.Tiles()).Tile(7)->KeptGain(), 333);
    EXPECT_EQ(view.Gain().Level(), 25);

    // An edit reaches the device over the network.
    StepLevelTo(*rig.GainPanel(), 30);
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.device.Row(2)[3] == 30; }));

    // The module goes away for good: the link gives up and says so with the network's text.
    rig.server.SetAcceptConnections(false);
    rig.server.DropConnection();
    ASSERT_TRUE(rig.PumpUntil([&] { return !DeviceConnected && !rig.boxes.empty(); }));
    EXPECT_EQ(view.LinkText()->Text(), QStringLiteral("Not connected devices"));
    EXPECT_EQ(rig.boxes.back().text, WifiFailTextEn);
}
