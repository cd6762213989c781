#include "support/ui/app_rig.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/default_image.h"
#include "model/shared_state.h"
#include "shell/gain_dlg.h"

AppRig::AppRig(Options options)
    : linkClock(options.realLinkClock ? nullptr : std::make_unique<SteppedLinkClock>(SteppedLinkClock::TestThread::Free)),
      external_(options.externalPort != 0), documents_(std::move(options.documentsFolder)) {
    ResetAll();
    BuildDefaultImage();
    ResetAllLinkFlags();
    if (options.steppedTimers) timers = std::make_unique<SteppedTimerClock>();
    device.LoadDefaults();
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
    AppEnvironment env;
    env.link = {&bus, &marks, &socket, &adapters, &pinger, &watch};
    env.localeId = locale;
    auto settings = std::make_unique<MemoryViewSettings>(documents_);
    if (!storedLanguage.empty()) settings->SaveLanguageName(storedLanguage);
    settings_ = settings.get();
    auto dialogs = std::make_unique<RecordingDialogs>(boxes);
    dialogs_ = dialogs.get();
    env.parts = std::move(parts);
    env.parts.settings = std::move(settings);
    gain_ = nullptr;
    if (!env.parts.gain) {
        auto gain = std::make_unique<CGainDlg>(ops_);
        gain_ = gain.get();
        env.parts.gain = std::move(gain);
    }
    if (env.parts.dialogs) dialogs_ = nullptr;
    else env.parts.dialogs = std::move(dialogs);
    app_ = std::make_unique<CTunerApp>();
    return app_->InitInstance(std::move(env));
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
