#pragma once
// The whole program started in-process against the simulated device: the fake HID bus with the
// device plugged in (or not), its TCP server listening on 127.0.0.1 with the program's device
// address pointed there, fakes for the other OS services and the view's windows answered by a
// recorder. The level panel is the program's own. The window timers run on a stepped clock when
// asked; the link runs on a stepped link clock among its own threads (this thread pumps the view in
// its own time), so a connect takes little real time and the link's limits hold exactly whatever
// the machine's load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGainDlg;

#include "devsim/sim_device.h"
#include "devsim/sim_hid.h"
#include "devsim/sim_tcp_server.h"
#include "link/link_clock.h"
#include "platform/gui/timers.h"
#include "platform/os/tcp_socket.h"
#include "shell/tuner_app.h"
#include "shell/view_defaults.h"
#include "shell/view_dialogs.h"
#include "support/device_oracle.h"
#include "support/hid_fakes.h"
#include "support/link_fakes.h"
#include "support/stepped_clock.h"

struct RecordedBox {
    std::string text;
    unsigned style;
    int code;
};

// Answers every window of the view and keeps the message boxes it was asked to show.
class RecordingDialogs : public DefaultViewDialogs {
public:
    explicit RecordingDialogs(std::vector<RecordedBox>& boxes) : DefaultViewDialogs(nullptr), boxes_(boxes) {}
    int MessageBox(const std::string& text, const std::string&, unsigned style, int code) override {
        boxes_.push_back({text, style, code});
        return answer;
    }
    int answer = 1;

private:
    std::vector<RecordedBox>& boxes_;
};

class AppRig {
public:
    struct Options {
        bool steppedTimers = true;   // false: the window timers run on real time
        bool usbPlugged = true;      // the simulated device on the fake HID bus
        bool networkReachable = false;  // a loopback adapter and pings answered
        // A device served by another process on this loopback port (0: the rig's own server).
        std::uint16_t externalPort = 0;
        // The link on the wall clock (benchmarks) instead of the stepped link clock.
        bool realLinkClock = false;
        // The user's documents folder as the program finds it (it need not exist).
        std::string documentsFolder;
        // The machine preset (1..6) the device last recalled: its live data are that preset's and
        // its current-preset number says so. 0: the device's live data belong to no preset.
        int currentPreset = 0;
        // The view's settings kept in this store (the program's own settings road) instead of
        // in memory.
        SettingsStore* settingsStore = nullptr;
        // The USB in-use marks kept in this store (the program keeps them in its settings file)
        // instead of the rig's marks in memory.
        SettingsStore* marksStore = nullptr;
    };

    AppRig() : AppRig(Options{}) {}
    explicit AppRig(Options options);
    ~AppRig();
    AppRig(const AppRig&) = delete;
    AppRig& operator=(const AppRig&) = delete;

    // Starts the program (the view's initial update included) with the system locale and stored
    // language; parts given replace the rig's and the view's defaults. False when it ended without
    // a window.
    bool Start(int locale = 0x409, const std::string& storedLanguage = {}, ViewParts parts = {});
    // The program's end, then the application object goes.
    void Stop();

    CTunerApp& App() { return *app_; }
    CTunerView& View() { return *app_->View(); }
    StoreViewSettings& Settings() { return *settings_; }
    RecordingDialogs& Dialogs() { return *dialogs_; }
    // The program's level panel, when the rig made it.
    CGainDlg* GainPanel() const { return gain_; }

    // Handles what the link posts until done() holds; false after a generous real time.
    bool PumpUntil(const std::function<bool()>& done, int seconds = 20);
    // The connect timer's 300 ms (stepped timers), then pumps until the full read is done and the
    // idle poll runs.
    bool Connect();
    // Connected, synced, nothing queued and the device polled a few times (the rig's own device).
    bool Connected();
    // Shows the main window and makes it the active one, as the user finds it.
    bool ShowWindow();
    // SETUP > the language entry, as the user picks it.
    void SwitchLanguage();

    // The check after each step of a journey; empty when all is well, else what went wrong:
    // 1. the window timers run on (a second of stepped time), then the link goes idle: the queue
    //    empty, no transfer, and the device has seen several idle polls in a row; a link that
    //    keeps writing without an idle poll fails here at once, its frames counted by kind;
    // 2. the model holds what the live image holds (an edit that never marked its item shows);
    // 3. the device's live image, six preset images, system rows and mode table equal the
    //    program's, byte by byte; a difference is named by its field (device_oracle.h);
    // 4. the link stays at idle polling over a stretch of link time: any other frame fails.
    std::string Settle(const OracleScope& scope = {});
    // Only step 1: the window timers run on and the link goes idle; empty or what went wrong.
    std::string WaitLinkIdle();
    // Only step 4.
    std::string ExpectQuietLink();

    std::unique_ptr<SteppedTimerClock> timers;
    // Null on the wall clock. Made before every object that starts a link thread.
    std::unique_ptr<SteppedLinkClock> linkClock;
    devsim::SimDevice device;
    devsim::SimHidDevice hid{device};
    devsim::SimTcpServer server{device};
    std::uint16_t port = 0;
    FakeHidBackend bus;
    MemorySettingsStore marks;
    PosixStreamSocket socket;
    FakeAdapters adapters;
    FakePinger pinger;
    FakeHidWatch watch;
    std::vector<RecordedBox> boxes;

private:
    std::unique_ptr<CTunerApp> app_;
    StoreViewSettings* settings_ = nullptr;
    RecordingDialogs* dialogs_ = nullptr;
    CGainDlg* gain_ = nullptr;
    bool external_ = false;
    std::string documents_;
    SettingsStore* settingsStore_ = nullptr;
    SettingsStore* marksStore_ = nullptr;
};
