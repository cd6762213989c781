#include "support/ui/app_rig.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QThread>

#include <chrono>
#include <cstring>

#include "controls/bit_button.h"
#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "support/image_fields.h"
#include "model/shared_state.h"
#include "shell/gain_dlg.h"
#include "shell/main_frame.h"
#include "shell/program_start.h"

AppRig::AppRig(Options options)
    : linkClock(options.realLinkClock ? nullptr : std::make_unique<SteppedLinkClock>(SteppedLinkClock::TestThread::Free)),
      external_(options.externalPort != 0), documents_(std::move(options.documentsFolder)),
      settingsStore_(options.settingsStore), marksStore_(options.marksStore) {
    ResetAll();
    BuildDefaultImage();
    ResetAllLinkFlags();
    if (options.steppedTimers) timers = std::make_unique<SteppedTimerClock>();
    device.LoadDefaults();
    if (options.currentPreset > 0) {
        device.SetImage(0, device.Image(options.currentPreset));
        device.SetCurrentPreset(options.currentPreset);
    }
    port = options.externalPort ? options.externalPort : server.Start(0);
    // The program looks for its device on loopback only.
    DeviceIpAddress.Set("127.0.0.1");
    DevicePort = port;
    if (options.usbPlugged) bus.AddAmplifier(hid.Path(), &hid);
    pinger.answer = options.networkReachable;
    if (options.networkReachable) adapters.Set({{"127.0.0.1", "255.0.0.0"}});
}

AppRig::~AppRig() {
    Stop();
    server.Stop();
    ResetAll();
}

bool AppRig::Start(int locale, const std::string& storedLanguage, ViewParts parts) {
    // The program's own start road, with the rig's services, settings and recorders in place of
    // the OS's and the user's; the parts a test brings join them once the skin is in.
    AppEnvironment env;
    env.link = {&bus, marksStore_ ? marksStore_ : &marks, &socket, &adapters, &pinger, &watch};
    env.localeId = locale;
    auto given = std::make_shared<ViewParts>(std::move(parts));
    settings_ = nullptr;
    dialogs_ = nullptr;
    env.makeParts = [this, given, storedLanguage](ViewParts& own) {
        own = std::move(*given);
        std::unique_ptr<StoreViewSettings> settings =
            settingsStore_ ? std::make_unique<StoreViewSettings>(*settingsStore_, documents_)
                           : std::make_unique<MemoryViewSettings>(documents_);
        if (!storedLanguage.empty()) settings->SaveLanguageName(storedLanguage);
        settings_ = settings.get();
        own.settings = std::move(settings);
        if (!own.dialogs) {
            auto dialogs = std::make_unique<RecordingDialogs>(boxes);
            dialogs_ = dialogs.get();
            own.dialogs = std::move(dialogs);
        }
    };
    app_ = std::make_unique<CTunerApp>();
    const bool started = StartProgram(*app_, std::move(env), nullptr, documents_);
    gain_ = started ? dynamic_cast<CGainDlg*>(&View().Gain()) : nullptr;
    return started;
}

void AppRig::Stop() {
    if (!app_) return;
    app_->ExitInstance();
    app_.reset();
}

bool AppRig::PumpUntil(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

bool AppRig::Connect() {
    if (timers) timers->Advance(300);
    return PumpUntil([this] { return Connected(); });
}

bool AppRig::Connected() {
    // A device in another process is not watched; its first polls follow the read at once.
    return DeviceConnected && SyncedFlag && TransferBusy == 0 && View().Link().command.Count() == 0 &&
           (external_ || device.Counters().polls > 2);
}

bool AppRig::ShowWindow() {
    QWidget* frame = app_->Frame();
    frame->show();
    QApplication::setActiveWindow(frame);
    return QTest::qWaitForWindowActive(frame);
}

void AppRig::SwitchLanguage() {
    View().trackMenu = [](QMenu& menu, QPoint) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->data().toUInt() == 729) return a;
        return nullptr;
    };
    QWidget* setup = View().Button(8802);
    QTest::mouseClick(setup, Qt::LeftButton, {}, QPoint(setup->width() / 2, setup->height() / 2));
    QCoreApplication::processEvents();
    View().trackMenu = nullptr;
}

namespace {
// The window timers' time a settle lets pass: the graph's reports, the echo hold and the
// delayed sends of the panels all end within it.
constexpr int SettleTimersMs = 1000;
constexpr int SettleTimerStepMs = 50;
// Idle polls in a row that tell the change scan found nothing left to send.
constexpr int IdlePollRun = 5;
// Frames without a single idle poll among them: the link writes on and on.
constexpr int RunawayFrames = 5000;
// The quiet stretch after a step: this much link time and at least this many polls.
constexpr std::int64_t QuietLinkMs = 2000;
constexpr int QuietPolls = 10;
}  // namespace

std::string AppRig::WaitLinkIdle() {
    std::uint64_t cursor = device.LogEnd();
    std::vector<devsim::SimFrame> seen;
    int pollRun = 0, sincePoll = 0;
    std::string runaway;
    auto take = [&] {
        std::vector<devsim::SimFrame> fresh = device.LogSince(cursor);
        cursor += fresh.size();
        for (devsim::SimFrame& f : fresh) {
            if (IsPoll(f)) {
                ++pollRun;
                sincePoll = 0;
            } else {
                pollRun = 0;
                ++sincePoll;
            }
            seen.push_back(std::move(f));
        }
        if (sincePoll >= RunawayFrames && runaway.empty()) {
            const std::vector<devsim::SimFrame> last(seen.end() - RunawayFrames, seen.end());
            runaway = "the link keeps writing without an idle poll: " + KindCounts(last);
        }
    };
    if (timers) {
        for (int t = 0; t < SettleTimersMs; t += SettleTimerStepMs) {
            timers->Advance(SettleTimerStepMs);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            take();
        }
    }
    // Idle twice: once the link polls, the UI handles all the link posted meanwhile (its handlers
    // may mark more to send), and the link must poll on after that as well.
    bool idle = false;
    int restarts = 0;
    for (int round = 0; round < 2 && runaway.empty() && restarts < 20; ++round) {
        idle = PumpUntil([&] {
            take();
            return !runaway.empty() || (DeviceConnected && TransferBusy == 0 &&
                                        View().Link().command.Count() == 0 && pollRun >= IdlePollRun);
        });
        if (!idle) break;
        for (int k = 0; k < 3; ++k) QCoreApplication::processEvents(QEventLoop::AllEvents);
        take();
        if (pollRun < IdlePollRun) {  // something went out meanwhile: start again
            round = -1;
            ++restarts;
            idle = false;
        }
        else pollRun = 0;
    }
    if (!runaway.empty()) return runaway;
    if (!idle)
        return std::string("the link never went idle (connected ") + std::to_string(int(DeviceConnected)) +
               ", transfer " + std::to_string(int(TransferBusy)) + ", queued " +
               std::to_string(View().Link().command.Count()) + "); it sent " + KindCounts(seen);
    return {};
}

std::string AppRig::ExpectQuietLink() {
    const std::uint64_t mark = device.LogEnd();
    const std::int64_t start = linkClock ? linkClock->NowMs() : 0;
    const int polls = device.Counters().polls;
    const bool done = PumpUntil([&] {
        return device.Counters().polls >= polls + QuietPolls && (!linkClock || linkClock->NowMs() >= start + QuietLinkMs);
    });
    std::vector<devsim::SimFrame> frames = device.LogSince(mark);
    std::vector<devsim::SimFrame> others;
    for (devsim::SimFrame& f : frames)
        if (!IsPoll(f)) others.push_back(std::move(f));
    if (!others.empty()) return "with nothing changed the link sent " + KindCounts(others);
    if (!done) return "the idle polls stopped: " + KindCounts(frames);
    return {};
}

std::string AppRig::Settle(const OracleScope& scope) {
    if (std::string why = WaitLinkIdle(); !why.empty()) return why;
    // The model stored over a copy of the live image: any byte it changes is an edit that the
    // model holds and the change scan never sent.
    std::vector<std::uint8_t> before(LiveParameterImage, LiveParameterImage + ImageSize);
    View().Model().StoreToImage();
    // The input records keep names of their own, which no change of theirs sends.
    auto inputName = [](int offset) {
        if (offset < InputRowOffset || offset >= OutputRowOffset) return false;
        return (offset - InputRowOffset) % InputRowSize >= InRow::Name;
    };
    const std::string unsent = FirstImageDifference(before.data(), LiveParameterImage, ImageSize, inputName);
    std::memcpy(LiveParameterImage, before.data(), before.size());
    if (!unsent.empty()) return "the model holds what the live image does not (image expected, model actual): " + unsent;
    if (std::string d = DeviceDifference(device, scope); !d.empty()) return "device and program differ: " + d;
    return ExpectQuietLink();
}
