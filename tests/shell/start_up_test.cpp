// The program's start-up path, end to end on the offscreen platform: the application starts the
// main window against the simulated device behind the fake HID bus (and its TCP server on
// 127.0.0.1 for the network search), the connect timer fires on the stepped clock, the version is
// checked, the full read fills the view, the level panel's edit reaches the device, and an unplug
// shows the link state and the failure box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <chrono>
#include <functional>

#include "controls/bit_button.h"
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
#include "shell/language_rules.h"
#include "shell/link_status_text.h"
#include "shell/main_frame.h"
#include "shell/placeholder_panels.h"
#include "shell/tuner_app.h"
#include "shell/view_defaults.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"

namespace {

struct Box {
    std::string text;
    unsigned style;
    int code;
};

// Answers every window of the view and keeps what it was asked.
class RecordingDialogs : public DefaultViewDialogs {
public:
    explicit RecordingDialogs(std::vector<Box>& boxes) : DefaultViewDialogs(nullptr), boxes_(boxes) {}
    int MessageBox(const std::string& text, const std::string&, unsigned style, int code) override {
        boxes_.push_back({text, style, code});
        return answer;
    }
    int answer = 1;

private:
    std::vector<Box>& boxes_;
};

class StartUp : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ResetModelWorld();
        SetLinkClock(&clock_);
        device_.LoadDefaults();
        port_ = server_.Start(0);
        DeviceIpAddress.Set("127.0.0.1");
        DevicePort = port_;
        bus_.AddAmplifier(hid_.Path(), &hid_);
    }
    void TearDown() override {
        app_.reset();
        server_.Stop();
        SetLinkClock(nullptr);
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        DevicePort = DefaultDevicePort;
        ResetAll();
    }

    void Start(int locale = 0x409, const std::string& storedLanguage = {}) {
        AppEnvironment env;
        env.link = {&bus_, &marks_, &socket_, &adapters_, &pinger_, &watch_};
        env.localeId = locale;
        auto settings = std::make_unique<MemoryViewSettings>();
        if (!storedLanguage.empty()) settings->SaveLanguageName(storedLanguage);
        settings_ = settings.get();
        env.parts.settings = std::move(settings);
        auto dialogs = std::make_unique<RecordingDialogs>(boxes_);
        dialogs_ = dialogs.get();
        env.parts.dialogs = std::move(dialogs);
        app_ = std::make_unique<CTunerApp>();
        ASSERT_TRUE(app_->InitInstance(std::move(env)));
    }

    CTunerView& View() { return *app_->View(); }

    // Handles what the link posts until done() holds (or gives up after a generous real time).
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }

    bool Connected() {
        return DeviceConnected && SyncedFlag && TransferBusy == 0 && View().Link().command.Count() == 0 &&
               device_.Counters().polls > 2;
    }

    SteppedTimerClock timers_;
    ScaledLinkClock clock_{50.0};
    devsim::SimDevice device_;
    devsim::SimHidDevice hid_{device_};
    devsim::SimTcpServer server_{device_};
    std::uint16_t port_ = 0;
    FakeHidBackend bus_;
    MemorySettingsStore marks_;
    PosixStreamSocket socket_;
    FakeAdapters adapters_;
    FakePinger pinger_;
    FakeHidWatch watch_;
    MemoryViewSettings* settings_ = nullptr;
    RecordingDialogs* dialogs_ = nullptr;
    std::vector<Box> boxes_;
    std::unique_ptr<CTunerApp> app_;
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
    EXPECT_EQ(app_->Frame()->size(), QSize(1283, 732));
    EXPECT_EQ(app_->Frame()->mask().boundingRect(), QRect(2, 2, 1279, 728));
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
    auto& tiles = static_cast<PlaceholderTiles&>(view.Tiles());
    EXPECT_EQ(tiles.At(2).gain, 420);
    EXPECT_EQ(tiles.At(10).gain, 555);
    EXPECT_EQ(tiles.At(0).positionName.toStdString(), SpeakerPositionTextEn[22]);
    EXPECT_EQ(tiles.At(9).positionName.toStdString(), SpeakerPositionTextEn[1]);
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
    static_cast<PlaceholderGainPanel&>(view.Gain()).UserSetLevel(40);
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

    app_->ExitInstance();
    app_->ExitInstance();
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
    env.link = {&bus_, &marks_, &socket_, &adapters_, &pinger_, &watch_};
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
        EXPECT_EQ(settings_->ReadLanguageName(), LanguageNameFor(c.flag)) << "applying the language stores its name";
        app_.reset();
    }
}

}  // namespace
