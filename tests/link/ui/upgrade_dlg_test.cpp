// The firmware dialog drives whole updates against the simulated device: over USB on the fake HID
// bus and over the network through the WIFI module's connection, from a connected or an idle link,
// through its popup, its retry series and its forced end, with its bar, status line and texts. The
// link runs on the rig's stepped clock; every wait is for an event or a span of link time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "controls/etched_group_box.h"
#include "controls/transparent_static.h"
#include "devsim/sim_firmware.h"
#include "link/connection.h"
#include "protocol/device_frame.h"
#include "link/firmware_commands.h"
#include "protocol/firmware_messages.h"
#include "link/hid_devices.h"
#include "link/link_state.h"
#include "link/ui/percent_progress.h"
#include "link/ui/upgrade_dlg.h"
#include "protocol/worker_messages.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "shell/message_box_dlg.h"
#include "support/link_gate.h"
#include "support/link_rig.h"
#include "support/ui/modal_support.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes McuFile(std::size_t size)
{
    Bytes f = {'W', 'M', 'C', 'U'};
    for (std::size_t i = 0; i < size; ++i) f.push_back(static_cast<std::uint8_t>(i * 3 + 1));
    return f;
}

class UpgradeDialogTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetSharedState();
        char pattern[] = "/tmp/voxa-fw-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        file = McuFile(996);
        firmwarePath = Write("update.bin", file);
        rig.onMessage = [](unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
            if (msg == WM_FIRMWARE_PROGRESS) HandleFirmwareProgress(wParam, lParam);
        };
        rig.host.onFirmwareStatus = ShowFirmwareStatus;
        commands.SetMessageBox([](const std::string& text, unsigned style, int code) {
            return TimedMessageBox(nullptr, QString::fromStdString(text), QString(), style, LanguageFlag, code);
        });
    }
    void TearDown() override
    {
        dialog.reset();
        rig.worker.StopTransfer(StopMode::Full);
        rig.host.onFirmwareStatus = {};
        fs::remove_all(dir);
        ResetSharedState();
    }
    std::string Write(const char* name, const Bytes& bytes)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void Open(const std::string& path)
    {
        dialog = std::make_unique<CUpgradeDlg>(commands);
        dialog->SetMenuTracker([this](const std::vector<LinkMenuItem>& items, QPoint) {
            menus.push_back(items);
            return menuAnswer ? menuAnswer(items) : 0u;
        });
        dialog->show();
        dialog->PathEditor()->setText(QString::fromStdString(path));
    }
    // Runs both the link's view messages and the Qt event queue until done() holds.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = 30s)
    {
        return rig.PumpUntil([&] {
            QCoreApplication::processEvents();
            return done();
        }, timeout);
    }
    bool UpdateFinished()
    {
        return Pump([&] { return rig.CountMessages(WM_FIRMWARE_UPDATE_DONE) == 1 && !DeviceConnected; });
    }
    int FirmwarePackets()
    {
        int n = 0;
        for (const auto& f : rig.device.Log()) n += devsim::IsFirmwareCode(f.target) && f.dataClass == ClassSystem;
        return n;
    }
    void ExpectGoodUpdate()
    {
        const devsim::FirmwareReport r = rig.device.Firmware();
        EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
        EXPECT_EQ(r.mcu, Bytes(file.begin() + 4, file.end()));
        EXPECT_EQ(r.dataPackets, 21);
        EXPECT_EQ(FirmwareMode.load(), 0);
        EXPECT_EQ(LinkType.load(), LinkNone);
        // The bar ends full and the status line says so; the user is told once.
        const int total = commands.FirmwareStepTotal();
        EXPECT_EQ(total, 1000 / 48 + 6);
        EXPECT_EQ(dialog->Bar()->GetRangeUpper(), total);
        EXPECT_EQ(dialog->Bar()->GetPos(), total);
        EXPECT_EQ(dialog->Bar()->Percent(), 100);
        EXPECT_EQ(dialog->Status()->text(), QStringLiteral("Update successfully"));
        ASSERT_FALSE(rig.Notices().empty());
        EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("Update successfully"), 2000));
    }

    // The road `take` opens a link of linkType, which reads the device, with no firmware packet
    // sent; device and program then agree, and LINK closes the link again.
    void ExpectRoadReadsTheDevice(const std::function<void()>& take, int linkType)
    {
        const int loaded = rig.shown.rowsLoaded.load();
        rig.Ui(take);
        ASSERT_TRUE(Pump([&] { return rig.shown.rowsLoaded.load() > loaded; })) << "the link never read the device";
        EXPECT_EQ(LinkType.load(), linkType);
        EXPECT_EQ(FirmwarePackets(), 0);
        EXPECT_TRUE(rig.DeviceDiffersFromModel().empty());
        ASSERT_TRUE(rig.Disconnect());
    }

    // Update with no USB device and the device reachable over the network, with the program's
    // network connects on their own thread: the dialog's network start.
    void StartOverTheNetworkInTheBackground(bool silent)
    {
        rig.hid.Unplug();
        rig.net.SetReachable(true);
        rig.stream.SetSilent(silent);
        rig.conn.RunConnectsInBackground(true);
        Open(firmwarePath);
        startMs = LinkTime().NowMs();
        rig.Ui([&] { dialog->OnUpdate(); });
    }
    // The window handles an event posted to it while the start waits for the device.
    bool WindowFreeWhileTheStartWaits()
    {
        bool handled = false;
        QTimer::singleShot(0, dialog.get(), [&] { handled = true; });
        return Pump([&] { return handled; }) && commands.NetConnectPending();
    }

    LinkRig rig;
    std::int64_t startMs = 0;
    FirmwareCommands commands{
        {rig.firmware, rig.command, rig.worker, rig.devices, rig.net, rig.conn, rig.transfers, nullptr}};
    std::unique_ptr<CUpgradeDlg> dialog;
    std::vector<std::vector<LinkMenuItem>> menus;
    std::function<unsigned(const std::vector<LinkMenuItem>&)> menuAnswer;
    std::string dir, firmwarePath;
    Bytes file;
};

TEST_F(UpgradeDialogTest, UsbUpdateFromAConnectedLink)
{
    ASSERT_TRUE(rig.Connect(Wire::Hid));
    ASSERT_TRUE(rig.Settle());
    rig.device.ClearLog();
    Open(firmwarePath);
    EXPECT_EQ(UpdateProgressBar, dialog->Bar());
    static_cast<QPushButton*>(GetDlgItem(dialog.get(), CUpgradeDlg::UpdateButton))->click();
    EXPECT_TRUE(menus.empty());  // one device and no network: no question
    EXPECT_EQ(FirmwareMode.load(), 1);
    ASSERT_TRUE(UpdateFinished());
    ExpectGoodUpdate();
    EXPECT_EQ(FirmwareFilePath.Get(), firmwarePath);
}

// Update pressed while LINK's disconnect still waits out its pause: the update needs the link
// closed at once, so the pause ends there, and its timer later closes nothing of the update's.
TEST_F(UpgradeDialogTest, UsbUpdateDuringTheDisconnectPause)
{
    ASSERT_TRUE(rig.Connect(Wire::Hid));
    ASSERT_TRUE(rig.Settle());
    rig.Ui([&] { rig.conn.ToggleConnection(); });
    ASSERT_TRUE(rig.conn.DisconnectPending());
    rig.device.ClearLog();
    Open(firmwarePath);
    static_cast<QPushButton*>(GetDlgItem(dialog.get(), CUpgradeDlg::UpdateButton))->click();
    EXPECT_FALSE(rig.conn.DisconnectPending());
    EXPECT_FALSE(dialog->RetriesRunning()) << "the update did not start at once";
    EXPECT_EQ(FirmwareMode.load(), 1);
    ASSERT_TRUE(UpdateFinished());
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, NetworkUpdateWhenNoUsbDeviceIsThere)
{
    ASSERT_TRUE(rig.Connect(Wire::Tcp));
    ASSERT_TRUE(rig.Settle());
    rig.device.ClearLog();
    Open(firmwarePath);
    dialog->OnUpdate();
    EXPECT_TRUE(menus.empty());
    ASSERT_TRUE(UpdateFinished());
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, WithADeviceAndTheNetworkThePopupOffersBoth)
{
    rig.net.SetReachable(true);
    rig.pinger.answer = true;
    Open(firmwarePath);
    menuAnswer = [](const std::vector<LinkMenuItem>&) { return LinkMenuNetwork; };
    dialog->OnUpdate();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].size(), 2u);
    EXPECT_EQ(menus[0][0].command, LinkMenuUsb);
    EXPECT_EQ(menus[0][0].text, "USB");
    EXPECT_EQ(menus[0][1].command, LinkMenuNetwork);
    EXPECT_EQ(menus[0][1].text, "127.0.0.1");
    EXPECT_EQ(LinkType.load(), LinkNetwork);
    ASSERT_TRUE(UpdateFinished());
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, AFileThatIsNoUpdateSendsNothing)
{
    struct Case {
        const char* what;
        std::string path;
        bool forgotten;  // the path is cleared (the file could not be opened)
    };
    // What is no file cannot be opened as one: a pipe that no one writes into used to hold the
    // dialog for ever.
    const std::string pipe = dir + "/pipe.bin";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Case cases[] = {
        {"text", Write("notes.bin", Bytes{'h', 'e', 'l', 'l', 'o'}), false},
        {"empty", Write("empty.bin", Bytes{}), false},
        {"marker only", Write("marker.bin", Bytes{'W', 'M', 'C', 'U'}), false},
        {"large without markers", Write("large.bin", Bytes(0x40010, 0x5A)), false},
        {"missing", dir + "/missing.bin", true},
        {"a folder", dir, true},
        {"a pipe", pipe, true},
        {"an endless device", "/dev/zero", true},
    };
    Open(firmwarePath);
    rig.net.SetReachable(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t notices = rig.Notices().size();
        dialog->PathEditor()->setText(QString::fromStdString(c.path));
        dialog->OnUpdate();
        rig.PumpFor(20ms);
        ASSERT_EQ(rig.Notices().size(), notices + 1);
        EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("Update file error!"), 2001));
        EXPECT_EQ(FirmwareMode.load(), 0);
        EXPECT_FALSE(dialog->RetriesRunning());
        EXPECT_EQ(FirmwarePackets(), 0);
        EXPECT_EQ(FirmwareFilePath.Get().empty(), c.forgotten);
        EXPECT_TRUE(dialog->isVisible());
    }
    // A good file afterwards still updates.
    dialog->PathEditor()->setText(QString::fromStdString(firmwarePath));
    dialog->OnUpdate();
    ASSERT_TRUE(UpdateFinished());
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, NothingToReachIsSaidAndNothingStarts)
{
    rig.hid.Unplug();
    rig.net.SetReachable(false);
    Open(firmwarePath);
    dialog->OnUpdate();
    ASSERT_FALSE(rig.Notices().empty());
    EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("No connection can be opened"), 2000));
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_FALSE(dialog->RetriesRunning());
}

TEST_F(UpgradeDialogTest, AFailedStartRetriesUntilTheDeviceIsFree)
{
    rig.net.SetReachable(true);
    Open(firmwarePath);
    // Another copy takes the device between the list and the start; it lets go later.
    std::unique_ptr<HidDeviceIo> otherCopys;
    menuAnswer = [this, &otherCopys](const std::vector<LinkMenuItem>&) {
        rig.usbMarks.CreateKey(UsbMarkKey);  // made sure of, as that copy's start does
        otherCopys = rig.hidBus.Open(rig.hid.Path());
        rig.usbMarks.WriteValue(UsbMarkKey, rig.hid.Path(), "0");
        return LinkMenuUsb;
    };
    dialog->OnUpdate();
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(UpdateReconnectActive.load(), 1);
    EXPECT_TRUE(dialog->RetriesRunning());
    // The Update button does nothing while the retries run.
    dialog->OnUpdate();
    EXPECT_EQ(menus.size(), 1u);
    ASSERT_TRUE(Pump([&] { return dialog->Status()->text() == QStringLiteral("Connected Usb"); }));
    otherCopys.reset();
    rig.usbMarks.DeleteValue(UsbMarkKey, rig.hid.Path());
    ASSERT_TRUE(UpdateFinished());
    EXPECT_FALSE(dialog->RetriesRunning());
    EXPECT_EQ(UpdateReconnectActive.load(), 0);
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, ADeviceThatNeverComesBackEndsTheSeriesWithTheFailure)
{
    rig.net.SetReachable(true);
    Open(firmwarePath);
    std::unique_ptr<HidDeviceIo> otherCopys;  // a copy that keeps the device for good
    menuAnswer = [this, &otherCopys](const std::vector<LinkMenuItem>&) {
        rig.usbMarks.CreateKey(UsbMarkKey);  // made sure of, as that copy's start does
        otherCopys = rig.hidBus.Open(rig.hid.Path());
        rig.usbMarks.WriteValue(UsbMarkKey, rig.hid.Path(), "0");
        return LinkMenuUsb;
    };
    dialog->OnUpdate();
    const QString failed = QString::fromStdString(UiText("固件更新失败"));
    ASSERT_TRUE(Pump([&] { return UpdateReconnectActive == 0 && dialog->Status()->text() == failed; }));
    EXPECT_FALSE(dialog->RetriesRunning());
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(FirmwarePackets(), 0);
    bool told = false;
    for (const auto& n : rig.Notices()) told |= n == std::make_pair(std::string("The firmware update failed!"), 2001);
    EXPECT_TRUE(told);
}

TEST_F(UpgradeDialogTest, LeavingDuringAnUpdateAsksAndNoKeepsItRunning)
{
    rig.net.SetReachable(false);
    Open(firmwarePath);
    dialog->OnUpdate();
    // The update runs until the view hears of its end, and the view hears nothing while the
    // question is open: the answer, not the machine's speed, decides what happens.
    ASSERT_EQ(FirmwareMode.load(), 1);
    QString question;
    WhenModalOpens([&](QWidget* box) {
        question = box->windowTitle();
        SendKey(box, Qt::Key_Escape);  // No
    });
    EXPECT_FALSE(dialog->OnQuit());
    EXPECT_EQ(question, QStringLiteral("Warning"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(FirmwareMode.load(), 1);

    WhenModalOpens([](QWidget* box) { static_cast<CMessageBoxDlg*>(box)->OkButton()->click(); });  // Yes
    EXPECT_TRUE(dialog->OnQuit());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(UpdateExitPending.load(), 0);
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(rig.Notices().back(), std::make_pair(std::string("The firmware update failed!"), 2001));
    const int sent = FirmwarePackets();
    rig.PumpFor(50ms);
    EXPECT_EQ(FirmwarePackets(), sent);  // nothing goes out after the forced end
}

TEST_F(UpgradeDialogTest, ASilentDeviceLeavesTheWindowFreeUntilTheNetworkStartFails)
{
    StartOverTheNetworkInTheBackground(true);
    // Update came back at once, the start still waiting for the device.
    EXPECT_EQ(rig.MaxUiMs(), 0);
    EXPECT_TRUE(commands.NetConnectPending());
    EXPECT_FALSE(dialog->RetriesRunning());
    EXPECT_EQ(UpdateReconnectActive.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNetwork);
    ASSERT_TRUE(WindowFreeWhileTheStartWaits());
    EXPECT_LT(LinkTime().NowMs() - startMs, CNet_Socket::ConnectLimitMs);
    // Update pressed again while the start waits starts nothing beside it.
    rig.Ui([&] { dialog->OnUpdate(); });
    // The connect's limit passes: what a failed start always did, the retry series.
    ASSERT_TRUE(Pump([&] { return dialog->RetriesRunning(); }));
    EXPECT_GE(LinkTime().NowMs() - startMs, CNet_Socket::ConnectLimitMs);
    EXPECT_LT(LinkTime().NowMs() - startMs, CNet_Socket::ConnectLimitMs + CUpgradeDlg::ReconnectPeriodMs);
    EXPECT_EQ(rig.stream.SilentConnects(), 1);
    EXPECT_EQ(rig.MaxUiMs(), 0);
    EXPECT_EQ(UpdateReconnectActive.load(), 1);
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(FirmwarePackets(), 0);
    EXPECT_TRUE(rig.Notices().empty());
    // The device answers again: a retry reaches it and the update runs to its end.
    rig.stream.SetSilent(false);
    ASSERT_TRUE(UpdateFinished());
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, ANetworkStartThatReachesTheDeviceRunsTheUpdate)
{
    StartOverTheNetworkInTheBackground(false);
    EXPECT_EQ(rig.MaxUiMs(), 0);
    EXPECT_TRUE(commands.NetConnectPending());
    EXPECT_EQ(FirmwareMode.load(), 0);  // nothing runs before the link is open
    ASSERT_TRUE(UpdateFinished());
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(rig.stream.Connections(), 1);
    ExpectGoodUpdate();
}

TEST_F(UpgradeDialogTest, ANetworkStartOutlivedByItsDialogStartsNothing)
{
    struct Case {
        const char* what;
        bool silent;
        bool programEnds;  // the shut-down ends the attempt before the dialog goes
    };
    const Case cases[] = {
        {"the device stays silent", true, false},
        {"the device answers after the dialog has gone", false, false},
        {"the program ends while the start waits", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOverTheNetworkInTheBackground(c.silent);
        ASSERT_TRUE(commands.NetConnectPending());
        if (c.programEnds) rig.conn.EndNetConnect();
        EXPECT_TRUE(dialog->OnQuit());
        dialog.reset();
        ASSERT_TRUE(rig.PumpUntil([&] { return !rig.conn.NetConnectPending(); }, 10s));
        rig.PumpFor(100ms);
        EXPECT_EQ(FirmwareMode.load(), 0);
        EXPECT_EQ(UpdateReconnectActive.load(), 0);
        EXPECT_EQ(DeviceConnected.load(), 0);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_FALSE(rig.TcpClientConnected());
        EXPECT_EQ(FirmwarePackets(), 0);
        EXPECT_TRUE(rig.Notices().empty());
        if (!c.programEnds) {
            EXPECT_EQ(LinkType.load(), LinkNone);
        }
        LinkType = LinkNone;
    }
}

TEST_F(UpgradeDialogTest, LeavingDuringTheRetriesClosesAtOnceAndDropsTheAttemptsResult)
{
    StartOverTheNetworkInTheBackground(true);
    ASSERT_TRUE(Pump([&] { return dialog->RetriesRunning(); }));
    // A retry waits for the device's echo; the test decides when it comes.
    rig.pinger.Hold();
    ASSERT_TRUE(Pump([&] { return rig.pinger.Waiting() == 1; }));
    const int barUpper = dialog->Bar()->GetRangeUpper();
    const QString status = dialog->Status()->text();
    const int connections = rig.stream.Connections();

    EXPECT_TRUE(dialog->OnQuit());
    EXPECT_FALSE(dialog->isVisible());
    // Quit came back while the attempt still waits: it did not wait for the device.
    EXPECT_EQ(rig.pinger.Waiting(), 1);

    // The device answers the left attempt now, and would take its connection.
    rig.stream.SetSilent(false);
    rig.pinger.Release(true);
    ASSERT_TRUE(Pump([&] { return rig.stream.Connections() == connections + 1 && !commands.NetConnectPending(); }));
    rig.PumpFor(100ms);
    // What it opened is closed again, nothing runs over it, and the dialog heard nothing of it.
    EXPECT_FALSE(rig.TcpClientConnected());
    EXPECT_FALSE(rig.worker.Exists());
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(FirmwarePackets(), 0);
    EXPECT_EQ(dialog->Bar()->GetRangeUpper(), barUpper);
    EXPECT_EQ(dialog->Status()->text(), status);
    EXPECT_TRUE(rig.Notices().empty());
    dialog.reset();
    LinkType = LinkNone;
}

// The dialog runs as the view runs it (modal), driven by `drive` once it shows; the user leaves it
// at the end of `drive`.
void RunDialog(FirmwareCommands& commands, const std::function<void(CUpgradeDlg&)>& drive)
{
    WhenModalOpens([&](QWidget* modal) {
        if (auto* d = dynamic_cast<CUpgradeDlg*>(modal)) {
            d->SetMenuTracker([](const std::vector<LinkMenuItem>&, QPoint) {
                ADD_FAILURE() << "the dialog asked which way to go";
                return 0u;
            });
            drive(*d);
            d->OnQuit();
        }
    });
    CUpgradeDlg::OpenFirmwareDialog(commands);
}

// An update over the network that never reached the device leaves nothing behind when the user
// leaves the dialog: LINK opens the network link again and reads the device.
TEST_F(UpgradeDialogTest, LinkConnectsAgainAfterLeavingANetworkUpdateThatNeverReachedTheDevice)
{
    struct Case {
        const char* what;
        bool gaveUp;  // the retry series has run out before the user leaves
    };
    for (const Case& c : {Case{"left while the retries run", false}, Case{"left after the retries gave up", true}}) {
        SCOPED_TRACE(c.what);
        rig.hid.Unplug();
        rig.net.SetReachable(true);
        rig.stream.SetSilent(true);
        rig.conn.RunConnectsInBackground(true);
        bool retried = false, over = true;
        RunDialog(commands, [&](CUpgradeDlg& d) {
            d.PathEditor()->setText(QString::fromStdString(firmwarePath));
            d.OnUpdate();
            retried = Pump([&] { return d.RetriesRunning(); });
            if (c.gaveUp) over = Pump([&] { return !d.RetriesRunning() && UpdateReconnectActive == 0; }, 120s);
        });
        ASSERT_TRUE(retried);
        ASSERT_TRUE(over);
        // An attempt the user left ends at its connect's limit.
        ASSERT_TRUE(Pump([&] { return rig.firmware.RetryAttemptsRunning() == 0; }));
        EXPECT_EQ(LinkType.load(), LinkNone);
        EXPECT_FALSE(rig.TcpClientConnected());

        rig.stream.SetSilent(false);
        ASSERT_NO_FATAL_FAILURE(ExpectRoadReadsTheDevice([&] { rig.conn.ToggleConnection(); }, LinkNetwork));
    }
}

// The user leaves the dialog while a retry of its USB update is on its way to the device's open,
// and the attempt is left to end on its own thread. No road of the view opens the device beside it:
// the attempt would take the view's open device for one of its own and close it again under the
// view's link. Once the attempt has ended, having closed what it opened, the road opens the device
// and the link reads it.
TEST_F(UpgradeDialogTest, NoRoadOpensTheDeviceBesideARetryAttemptLeftByTheDialog)
{
    const std::string path = rig.hid.Path();
    struct Road {
        const char* what;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"LINK", [&] { rig.conn.ToggleConnection(); }},
        {"the link menu's USB item", [&] { rig.conn.OnLinkTypeUsb(); }},
        {"the device's arrival", [&] { rig.usb.OnDeviceChange(HidChange::Arrival, path); }},
        {"the start-up connect", [&] { rig.usb.StartupConnect(); }},
    };
    LinkGate gate;
    rig.firmwareOps.beforeOpen = [&] { gate.Pass(); };
    // No network: the device is reached over USB only.
    rig.net.SetReachable(false);
    rig.pinger.answer = false;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        // The device does not open: the dialog's start fails and the retry series begins.
        rig.hidBus.SetOpenable(path, false);
        bool retried = false, held = false;
        RunDialog(commands, [&](CUpgradeDlg& d) {
            d.PathEditor()->setText(QString::fromStdString(firmwarePath));
            d.OnUpdate();
            retried = d.RetriesRunning();
            gate.Hold();
            held = Pump([&] { return gate.Waiting() == 1; });
        });
        ASSERT_TRUE(retried);
        ASSERT_TRUE(held);
        rig.hidBus.SetOpenable(path, true);
        const int opens = rig.hidBus.Opens();

        // The road while the left attempt is at work: it returns at once and opens nothing.
        rig.Ui(road.take);
        EXPECT_EQ(rig.hidBus.Opens(), opens);
        EXPECT_EQ(DeviceConnected.load(), 0);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_EQ(rig.firmware.RetryAttemptsRunning(), 1);

        // The attempt goes on: it opens the device, finds the dialog gone and closes it again.
        gate.Open();
        ASSERT_TRUE(Pump([&] { return rig.firmware.RetryAttemptsRunning() == 0; }));
        EXPECT_EQ(rig.hidBus.Opens(), opens + 1);
        EXPECT_FALSE(rig.hidBus.IsOpen(path));
        EXPECT_TRUE(rig.devices.IsHidDeviceFree(path));
        EXPECT_EQ(LinkType.load(), LinkNone);
        EXPECT_FALSE(rig.worker.Exists());
        EXPECT_TRUE(rig.Notices().empty());

        // Now the road opens the device.
        ASSERT_NO_FATAL_FAILURE(ExpectRoadReadsTheDevice(road.take, LinkUsb));
    }
}

TEST_F(UpgradeDialogTest, ASecondUpdateWhileTheNetworkStartWaitsDoesNothing)
{
    const std::string second = "/dev/hidraw-second-amplifier";
    rig.hidBus.AddAmplifier(second);
    rig.hidBus.SetPresent(second, false);
    struct Case {
        const char* what;
        bool usb;        // the simulated device stays on the bus
        bool secondUsb;  // another free amplifier is plugged in
        bool reachable;  // the network at the second press
    };
    const Case cases[] = {
        {"the USB device still there, the network still reachable", true, false, true},
        {"a second USB device plugged in, the network gone", true, true, false},
        {"no USB device left, the network gone", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menus.clear();
        rig.hid.Plug();
        rig.net.SetReachable(true);
        rig.stream.SetSilent(true);
        rig.conn.RunConnectsInBackground(true);
        Open(firmwarePath);
        // The user picks the network from the popup; its start waits for a silent device.
        menuAnswer = [](const std::vector<LinkMenuItem>&) { return LinkMenuNetwork; };
        rig.Ui([&] { dialog->OnUpdate(); });
        ASSERT_EQ(menus.size(), 1u);
        ASSERT_TRUE(commands.NetConnectPending());

        if (!c.usb) rig.hid.Unplug();
        rig.hidBus.SetPresent(second, c.secondUsb);
        rig.net.SetReachable(c.reachable);
        rig.Ui([&] { dialog->OnUpdate(); });
        EXPECT_EQ(menus.size(), 1u);
        EXPECT_TRUE(rig.Notices().empty());
        EXPECT_TRUE(commands.NetConnectPending());
        EXPECT_EQ(FirmwareMode.load(), 0);
        EXPECT_EQ(UpdateReconnectActive.load(), 0);

        EXPECT_TRUE(dialog->OnQuit());
        dialog.reset();
        ASSERT_TRUE(rig.PumpUntil([&] { return !rig.conn.NetConnectPending(); }, 10s));
        rig.hidBus.SetPresent(second, false);
        LinkType = LinkNone;
    }
}

TEST_F(UpgradeDialogTest, EnterAndEscapeDoNotCloseIt)
{
    Open(firmwarePath);
    SendKey(dialog.get(), Qt::Key_Escape);
    SendKey(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();  // no update runs: closing leaves at once
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UpgradeDialogTest, TextsFollowTheLanguage)
{
    ASSERT_TRUE(TraditionalTextAvailable());
    struct Case {
        int language;
        const char *caption, *fileGroup, *fileLabel, *interfaceGroup, *quit, *update, *browse;
    };
    const Case cases[] = {
        {0, "Device Firmware Update", "Update File", "Hex File", "Communication interface", "Quit", "Update",
         "Browse file"},
        {1, "设备固件更新", "Hex文件", "Hex文件", "通信接口", "退出", "更新", "浏览文件"},
        {2, "設備固件更新", "Hex文件", "Hex文件", "通信接口", "退出", "更新", "瀏覽文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageFlag = c.language;
        CUpgradeDlg d(commands);
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
        auto text = [&](int id) {
            QWidget* w = GetDlgItem(&d, id);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
            if (auto* g = dynamic_cast<CEtchedGroupBox*>(w)) return g->Caption().toStdString();
            if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
            return std::string();
        };
        EXPECT_EQ(text(CUpgradeDlg::FileGroup), c.fileGroup);
        EXPECT_EQ(text(CUpgradeDlg::InterfaceGroup), c.interfaceGroup);
        EXPECT_EQ(text(CUpgradeDlg::InterfaceLabel), c.interfaceGroup);
        EXPECT_EQ(text(CUpgradeDlg::FileLabel), c.fileLabel);
        EXPECT_EQ(text(CUpgradeDlg::QuitButton), c.quit);
        EXPECT_EQ(text(CUpgradeDlg::UpdateButton), c.update);
        EXPECT_EQ(text(CUpgradeDlg::BrowseButton), c.browse);
        EXPECT_EQ(d.size(), QSize(397, 160));
        EXPECT_EQ(d.Ports()->currentText(), QStringLiteral("NULL"));  // no serial ports listed
    }
}

}  // namespace
