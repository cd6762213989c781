// Journey j: a firmware update through the whole program, as a user makes one. The settings
// button's menu opens the firmware dialog, the user types the path of a small update file, presses
// Update, watches the bar fill and leaves. The device must hold exactly the file's image, the
// program must have closed the link and said so once, and LINK must bring the device back with a
// full read after which device and program agree again.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "controls/bit_button.h"
#include "controls/transparent_static.h"
#include "devsim/sim_firmware.h"
#include "link/link_state.h"
#include "link/ui/percent_progress.h"
#include "link/ui/upgrade_dlg.h"
#include "model/shared_state.h"
#include "platform/gui/close_on_signal.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "protocol/device_frame.h"
#include "shell/device_link.h"
#include "shell/link_status_text.h"
#include "shell/view_dialogs.h"
#include "support/ui/firmware_dialogs.h"
#include "support/ui/journey.h"
#include "support/ui/modal_support.h"
#include "support/ui/program_loop.h"
#include "support/stall_watchdog.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr unsigned SettingsButton = 8802;
constexpr unsigned FirmwareMenuItem = 727;
constexpr int LinkButton = 1413;

// "WMCU" and an image of n bytes: an update for the microcontroller only.
Bytes McuFile(std::size_t n) {
    Bytes f = {'W', 'M', 'C', 'U'};
    for (std::size_t i = 0; i < n; ++i) f.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    return f;
}

class FirmwareJourney : public Journey {
protected:
    bool StartsItself() const override { return true; }
    void SetUp() override {
        Journey::SetUp();
        ViewParts parts;
        parts.dialogs = std::make_unique<FirmwareDialogs>(rig->boxes);
        dialogs = static_cast<FirmwareDialogs*>(parts.dialogs.get());
        Begin(std::move(parts));
        if (HasFatalFailure()) return;
        char pattern[] = "/tmp/voxa-fw-journey-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/update.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // The settings button's popup: the user picks its firmware item.
        View().trackMenu = [](QMenu& menu, QPoint) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->data().toUInt() == FirmwareMenuItem) return a;
            ADD_FAILURE() << "no firmware item in the settings menu";
            return nullptr;
        };
    }
    void TearDown() override {
        Journey::TearDown();
        if (!dir.empty()) fs::remove_all(dir);
    }

    // In the dialog just shown, the user types the file's path and presses Update; the device
    // echoes no ping until the test says so.
    void UpdateWithTheEchoHeld(CUpgradeDlg& dialog) {
        Type(dialog.PathEditor(), QString::fromStdString(path));
        rig->pinger.Hold();
        Click(GetDlgItem(&dialog, CUpgradeDlg::UpdateButton));
    }

    Bytes file = McuFile(996);
    std::string dir, path;
    FirmwareDialogs* dialogs = nullptr;
};

TEST_P(FirmwareJourney, ASmallUpdateReachesTheDeviceAndTheLinkComesBack) {
    const std::size_t boxesBefore = rig->boxes.size();
    bool opened = false, finished = false;
    int barUpper = -1, barPos = -1;
    QString status;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = dynamic_cast<CUpgradeDlg*>(modal);
        if (!dialog) return;
        opened = true;
        Type(dialog->PathEditor(), QString::fromStdString(path));
        Click(GetDlgItem(dialog, CUpgradeDlg::UpdateButton));
        // The update ends with the device's confirmation; the program then closes the link.
        finished = rig->PumpUntil([&] { return rig->device.Firmware().finished && !DeviceConnected && FirmwareMode == 0; }, 60);
        // The worker moves the bar through posted messages, which may still be on their way when
        // the link has closed.
        rig->PumpUntil([&] { return dialog->Bar()->GetRangeUpper() > 0 && dialog->Bar()->GetPos() == dialog->Bar()->GetRangeUpper(); }, 5);
        barUpper = dialog->Bar()->GetRangeUpper();
        barPos = dialog->Bar()->GetPos();
        status = dialog->Status()->text();
        Click(GetDlgItem(dialog, CUpgradeDlg::QuitButton));
    });
    Click(View().Button(SettingsButton));
    ASSERT_TRUE(opened) << "the firmware dialog never opened";
    ASSERT_TRUE(finished);

    // The device got the file's image, whole and in order.
    const devsim::FirmwareReport r = rig->device.Firmware();
    EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.mcu, Bytes(file.begin() + 4, file.end()));
    EXPECT_EQ(r.starts, 1);
    EXPECT_EQ(r.ends, 1);
    EXPECT_EQ(r.dataPackets, 21);
    EXPECT_TRUE(r.dsp.empty());

    // The program: the bar full, the status line and one box saying so, the link closed.
    EXPECT_EQ(barPos, barUpper);
    EXPECT_EQ(status, QStringLiteral("Update successfully"));
    ASSERT_EQ(rig->boxes.size(), boxesBefore + 1);
    EXPECT_EQ(rig->boxes.back().text, "Update successfully");
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    EXPECT_EQ(View().LinkText()->Text(), QStringLiteral("Not connected devices"));
    EXPECT_EQ(FirmwareFilePath.Get(), path);

    // LINK reads the device again, and the two agree.
    Activate();
    Click(View().Button(LinkButton));
    ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); }));
    EXPECT_TRUE(Settled("LINK after the update"));
    EXPECT_EQ(View().LinkText()->Text(), QStringLiteral("Connected device"));
    EXPECT_EQ(rig->boxes.size(), boxesBefore + 1) << rig->boxes.back().text;
}

TEST_P(FirmwareJourney, TheNetworkStartWaitsForTheDeviceBesideTheWindow) {
    if (GetParam().wire != Wire::Tcp) GTEST_SKIP() << "the network start needs the network link";
    bool opened = false, pendingAfterClick = false, freeWhileWaiting = false, retried = false, finished = false;
    QString statusWhileWaiting;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = dynamic_cast<CUpgradeDlg*>(modal);
        if (!dialog) return;
        opened = true;
        UpdateWithTheEchoHeld(*dialog);
        pendingAfterClick = View().Link().conn.NetConnectPending();
        // While the start waits for the device, the window goes on with its events.
        bool handled = false;
        QTimer::singleShot(0, dialog, [&] { handled = true; });
        freeWhileWaiting = rig->PumpUntil([&] { return handled && rig->pinger.Waiting() == 1; }, 4) &&
                           View().Link().conn.NetConnectPending();
        statusWhileWaiting = dialog->Status()->text();
        // No echo: the start fails as it always did and the retry series begins; the device then
        // answers the first retry and the update runs to its end. The retry's ping is held until
        // the test has seen the series under way: the link's stepped time would otherwise let a
        // loaded machine's retries all fail before the device answers.
        rig->pinger.ReleaseOne(false);
        retried = rig->PumpUntil([&] {
            return dialog->RetriesRunning() && UpdateReconnectActive == 1 && rig->pinger.Waiting() == 1;
        });
        rig->pinger.Release(true);
        finished = rig->PumpUntil([&] { return rig->device.Firmware().finished && !DeviceConnected && FirmwareMode == 0; }, 60);
        Click(GetDlgItem(dialog, CUpgradeDlg::QuitButton));
    });
    Click(View().Button(SettingsButton));
    rig->pinger.Release(true);
    ASSERT_TRUE(opened) << "the firmware dialog never opened";
    EXPECT_TRUE(pendingAfterClick) << "Update waited for the device";
    EXPECT_TRUE(freeWhileWaiting);
    EXPECT_TRUE(statusWhileWaiting.isEmpty());
    EXPECT_TRUE(retried);
    ASSERT_TRUE(finished);
    const devsim::FirmwareReport r = rig->device.Firmware();
    EXPECT_TRUE(r.good) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.mcu, Bytes(file.begin() + 4, file.end()));
    EXPECT_EQ(r.starts, 1);
    EXPECT_EQ(LinkType.load(), LinkNone);

    // LINK reads the device again, and the two agree.
    Activate();
    Click(View().Button(LinkButton));
    ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); }));
    EXPECT_TRUE(Settled("LINK after the update"));
}

// The user leaves the dialog while a retry of its network update still waits for the device's echo.
// The attempt is left to end on its own thread; it may yet open the one socket of the network link,
// and closes what it opens. LINK pressed meanwhile opens nothing beside it; once the attempt has
// ended, LINK brings the device back with a full read, and nothing of the attempt's touches it.
TEST_P(FirmwareJourney, LinkOpensNothingBesideARetryAttemptLeftByTheDialog) {
    if (GetParam().wire != Wire::Tcp) GTEST_SKIP() << "the attempt under test connects over the network";
    DeviceLink& link = View().Link();
    const std::size_t boxesBefore = rig->boxes.size();
    bool opened = false, left = false;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = dynamic_cast<CUpgradeDlg*>(modal);
        if (!dialog) return;
        opened = true;
        // No echo: the start fails and the retry series begins; its attempt then waits for the
        // echo, and the user leaves.
        UpdateWithTheEchoHeld(*dialog);
        rig->pinger.ReleaseOne(false);
        left = rig->PumpUntil([&] {
            return dialog->RetriesRunning() && rig->pinger.Waiting() == 1 && link.firmware.RetryAttemptsRunning() == 1;
        });
        Click(GetDlgItem(dialog, CUpgradeDlg::QuitButton));
    });
    Click(View().Button(SettingsButton));
    ASSERT_TRUE(opened) << "the firmware dialog never opened";
    ASSERT_TRUE(left) << "no retry attempt waited for the device";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const int connections = rig->server.Connections();

    // LINK while the left attempt still waits: it returns at once and opens nothing.
    Activate();
    Click(View().Button(LinkButton));
    EXPECT_EQ(link.firmware.RetryAttemptsRunning(), 1) << "LINK waited for the attempt";
    EXPECT_FALSE(link.conn.NetConnectPending());
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(rig->pinger.Waiting(), 1) << "a second ping waits beside the attempt's";

    // The device echoes: the attempt connects, finds the dialog gone and closes its connection.
    rig->pinger.Release(true);
    ASSERT_TRUE(rig->PumpUntil([&] {
        return link.firmware.RetryAttemptsRunning() == 0 && rig->server.Connections() == connections + 1 &&
               !rig->server.ClientConnected();
    }));
    EXPECT_EQ(DeviceConnected.load(), 0);
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_FALSE(link.worker.Exists());
    EXPECT_EQ(rig->device.Firmware().starts, 0);

    // LINK now opens the link and reads the device, and device and window agree.
    Click(View().Button(LinkButton));
    ASSERT_TRUE(rig->PumpUntil([&] { return rig->Connected(); })) << "LINK never connected";
    EXPECT_TRUE(Settled("LINK after the left attempt ended"));
    EXPECT_EQ(rig->server.Connections(), connections + 2);
    EXPECT_TRUE(rig->server.ClientConnected());
    EXPECT_EQ(View().LinkText()->Text(), QStringLiteral("Connected device"));
    EXPECT_EQ(rig->boxes.size(), boxesBefore) << rig->boxes.back().text;
}

// A stop signal during the update ends the program without the quit question: the update ends as
// after the user's Yes (the link closes), the dialog and the main window close, and the program's
// loop ends as main() runs it, so its shut-down follows.
TEST_P(FirmwareJourney, AStopSignalDuringTheUpdateEndsTheProgramWithoutAQuestion) {
    // A grace no test outlasts: only the normal shut-down can end the loop; the watcher's own end
    // would end the test.
    const CloseOnSignal stopSignals(std::chrono::hours(1));
    const std::size_t boxesBefore = rig->boxes.size();
    bool opened = false, updating = false;
    // The device answers two data packets and leaves the third unanswered, and link time stops
    // there: the update is under way when the signal is taken, however slow the machine. (Link
    // time jumps while every link thread waits, so slow answers, or the receive limit of the
    // unanswered packet, could end the update before this thread, which runs free, looks; the
    // network's receive, a wait of the system's, is made endless for the same reason.)
    std::atomic<bool> held{false};
    rig->device.SetStallNotice([&] {
        if (!held.exchange(true)) rig->linkClock->Hold();
    });
    rig->linkClock->SetSystemWaitsEndless(true);
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = dynamic_cast<CUpgradeDlg*>(modal);
        if (!dialog) return;
        opened = true;
        Type(dialog->PathEditor(), QString::fromStdString(path));
        rig->device.StallAt({FrameCmdWrite, 9, '8'}, 2);
        Click(GetDlgItem(dialog, CUpgradeDlg::UpdateButton));
        updating = rig->PumpUntil([&] { return held && rig->device.Firmware().dataPackets >= 2 && FirmwareMode == 1; });
        ::kill(::getpid(), SIGTERM);
        // From here on the device's silence plays out as it would: the stop or the receive limit
        // ends the update, whichever comes first.
        if (held) rig->linkClock->Release();
    });
    // The settings button's menu opens the dialog inside the program's loop.
    QTimer::singleShot(0, &View(), [&] { Click(View().Button(SettingsButton)); });
    const LoopEnd end = RunProgramLoop();

    ASSERT_TRUE(opened) << "the firmware dialog never opened";
    EXPECT_TRUE(updating);
    EXPECT_FALSE(end.hung) << "the program did not end";
    EXPECT_EQ(end.code, 0);
    for (std::size_t i = boxesBefore; i < rig->boxes.size(); ++i)
        EXPECT_NE(rig->boxes[i].style & 0xF, MB_YESNO) << "asked: " << rig->boxes[i].text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(View().window()->isVisible());
    // The update is over, short of its end.
    EXPECT_FALSE(rig->device.Firmware().finished);
    EXPECT_EQ(FirmwareMode.load(), 0);
    EXPECT_EQ(LinkType.load(), LinkNone);
    rig->linkClock->SetSystemWaitsEndless(false);
    rig->device.ClearFaults();
}

// "WDSP", a DSP image of 0x3FFFF bytes and no MCU part, padded to the layout's least length.
Bytes DspFile() {
    Bytes f = {'W', 'D', 'S', 'P'};
    for (std::size_t i = 0; i < 0x3FFFF; ++i) f.push_back(static_cast<std::uint8_t>(i * 13 + 5));
    f.push_back(0);
    return f;
}

// The device stops answering in the middle of an update, for good, with one packet on the wire; the
// user leaves the dialog and confirms. Nothing may wait for the answer that never comes: the
// operating system's waits are endless here, so only a wait cut short by the stop ends.
struct StallCase {
    const char* name;
    bool dsp;    // the DSP file, else the MCU-only one
    int code;    // the exchange code of the packet the device leaves unanswered
    int skip;    // packets of that code it answers first
};

class FirmwareStallJourney : public FirmwareJourney {
protected:
    struct Quit {
        bool opened = false;   // the firmware dialog opened
        bool stalled = false;  // the device saw the packet it leaves unanswered
        bool ready = false;    // what the test waits for before Quit came
        bool inTime = false;   // Quit returned before the watchdog's limit
        bool stayed = false;   // the dialog was still there afterwards
        std::size_t boxesBefore = 0;
    };
    // Opens the firmware dialog through the settings menu and starts `update`; the device leaves the
    // packet of exchange code `code` unanswered after `skip` of them. Once it has seen that packet
    // and ready() holds, Quit is pressed and answered Yes. If Quit waits for the device after all,
    // the watchdog runs release() at its limit, which ends the wait, and the test fails.
    Quit QuitWhileStalled(const Bytes& update, int code, int skip, const std::function<bool()>& ready,
                          const std::function<void()>& release) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(update.data()), static_cast<std::streamsize>(update.size()));
        rig->device.ResetFirmware();
        const int stalledBefore = rig->device.Counters().stalled;
        rig->device.StallAt({FrameCmdWrite, 9, code}, skip);
        dialogs->answer = IDYES;
        Quit quit;
        quit.boxesBefore = rig->boxes.size();
        QPointer<CUpgradeDlg> shown;
        WhenModalOpens([&](QWidget* modal) {
            auto* dialog = dynamic_cast<CUpgradeDlg*>(modal);
            if (!dialog) return;
            quit.opened = true;
            shown = dialog;
            Type(dialog->PathEditor(), QString::fromStdString(path));
            Click(GetDlgItem(dialog, CUpgradeDlg::UpdateButton));
            quit.stalled = rig->PumpUntil([&] { return rig->device.Counters().stalled > stalledBefore; }, 30);
            quit.ready = quit.stalled && ready();
            StallWatchdog watchdog(std::chrono::seconds(25), release);
            Click(GetDlgItem(dialog, CUpgradeDlg::QuitButton));
            quit.inTime = watchdog.Finish();
        });
        Click(View().Button(SettingsButton));
        quit.stayed = !shown.isNull();
        return quit;
    }
    // An aborted update: the program asked, closed the link and said so once, and nothing else.
    void ExpectAborted(const Quit& quit) {
        EXPECT_FALSE(quit.stayed) << "the dialog stayed";
        EXPECT_FALSE(View().Link().worker.Exists()) << "the worker was not joined";
        EXPECT_EQ(FirmwareMode.load(), 0);
        EXPECT_EQ(LinkType.load(), LinkNone);
        ASSERT_EQ(rig->boxes.size(), quit.boxesBefore + 2);
        EXPECT_EQ(rig->boxes[quit.boxesBefore].style, static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(rig->boxes.back().text, "The firmware update failed!");
    }
    // The device comes back; LINK reads it, and the two agree.
    ::testing::AssertionResult LinkReadsTheDeviceAgain(const std::string& step) {
        rig->device.ClearFaults();
        rig->device.SetStall(false);
        Activate();
        Click(View().Button(LinkButton));
        if (!rig->PumpUntil([&] { return rig->Connected(); })) return ::testing::AssertionFailure() << "LINK never connected";
        return Settled(step);
    }
};

TEST_P(FirmwareStallJourney, QuitDuringEveryPacketKindNeverWaitsForTheDevice) {
    const StallCase cases[] = {
        {"MCU data", false, '8', 2},
        {"the DSP information request", true, ':', 0},
        {"DSP data", true, ';', 3},
    };
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int stalledBefore = rig->device.Counters().stalled;
        rig->linkClock->SetSystemWaitsEndless(true);
        // If the program waits for the device after all, the device's module drops the connection
        // at the limit, which ends the wait.
        const Quit quit = QuitWhileStalled(c.dsp ? DspFile() : McuFile(996), c.code, c.skip, [] { return true; },
                                           [&] { rig->server.DropConnection(); });
        ASSERT_TRUE(quit.opened) << "the firmware dialog never opened";
        ASSERT_TRUE(quit.stalled) << "the device never saw the packet it leaves unanswered";
        EXPECT_TRUE(quit.inTime) << "Quit waited for the device";
        ExpectAborted(quit);
        // The device got part of the image, the one packet on the wire was sent once and never
        // again, no end.
        EXPECT_EQ(rig->device.Counters().stalled, stalledBefore + 1);
        EXPECT_FALSE(rig->device.Firmware().finished);
        EXPECT_EQ(rig->device.Firmware().ends, 0);

        rig->linkClock->SetSystemWaitsEndless(false);
        ASSERT_TRUE(LinkReadsTheDeviceAgain(std::string("LINK after leaving during ") + c.name));
    }
}

// The device leaves the network in the middle of an update: it answers no packet and never echoes
// a ping again. The packet's receive runs out and the update reconnects, pinging first; Quit,
// confirmed while that ping waits, must not wait for it. The ping here ends only when the program
// cuts it; if it does not, the watchdog answers it.
TEST_P(FirmwareStallJourney, QuitDuringTheReconnectsPingNeverWaitsForIt) {
    const Quit quit = QuitWhileStalled(
        McuFile(996), '8', 2,
        [&] {
            rig->pinger.SetEchoDelay(LinkForever);
            return rig->PumpUntil([&] { return rig->pinger.Waiting() > 0; }, 30);
        },
        [&] { rig->pinger.Release(false); });
    ASSERT_TRUE(quit.opened) << "the firmware dialog never opened";
    ASSERT_TRUE(quit.ready) << "the update never reconnected";
    EXPECT_TRUE(quit.inTime) << "Quit waited for the reconnect's ping";
    EXPECT_EQ(rig->pinger.cutPings.load(), 1);
    ExpectAborted(quit);

    rig->pinger.SetEchoDelay(0);
    ASSERT_TRUE(LinkReadsTheDeviceAgain("LINK after leaving during the reconnect's ping"));
}

INSTANTIATE_JOURNEY(FirmwareJourney);
// The update over the network, where the worker waits on the socket.
INSTANTIATE_TEST_SUITE_P(Tcp, FirmwareStallJourney, ::testing::Values(JourneyCase{0, Wire::Tcp}), JourneyCaseName);

}  // namespace
