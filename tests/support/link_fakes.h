#pragma once
// Fakes for link tests: a link host that records what the link asks of the view, a pinger and an
// adapter list under the test's control; the view port is support/recording_view_port.h.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/net_probe.h"
#include "protocol/view_port.h"
#include "support/recording_view_port.h"

class RecordingLinkHost : public LinkHost {
public:
    explicit RecordingLinkHost(RecordingViewPort* port = nullptr) : port_(port) {}
    void MuteMasterDuringTransfer(int restore) override;
    void ShowProgress(int which) override { calls.push_back("ShowProgress " + std::to_string(which)); }
    void HideProgress() override { calls.push_back("HideProgress"); }
    void ResetTransferProgress(int upper, bool viewBar) override
    {
        progressUpper = upper;
        calls.push_back(std::string("ResetTransferProgress ") + std::to_string(upper) + (viewBar ? " view" : ""));
    }
    void SetProgressFactoryMode() override { calls.push_back("FactoryMode"); }
    bool ChooseAllPresetsFile() override { return chooseFile; }
    void ShowLinkLook(const LinkLook& look) override { looks.push_back(look); }
    void ClearLinkWidgets() override { calls.push_back("ClearLinkWidgets"); }
    void TrackLinkMenu(const std::vector<LinkMenuItem>& items) override { menus.push_back(items); }
    void TrackSettingsMenu() override { calls.push_back("SettingsMenu"); }
    void SetFirmwareStatus(const std::string& text) override
    {
        firmwareStatus = text;
        if (onFirmwareStatus) onFirmwareStatus(text);
    }
    bool ConfirmFactoryReset() override { return confirmReset; }
    void StartViewTimer(int id, int periodMs) override
    {
        calls.push_back("Timer " + std::to_string(id) + " " + std::to_string(periodMs));
    }
    void PumpSentMessages() override
    {
        ++pumps;
        if (port_) port_->PumpSent();
    }
    void TransferRunningChanged(bool running) override { calls.push_back(running ? "Running" : "Stopped"); }

    std::vector<std::string> calls;
    std::vector<LinkLook> looks;
    std::vector<std::vector<LinkMenuItem>> menus;
    std::string firmwareStatus;
    std::function<void(const std::string&)> onFirmwareStatus;  // the view's status line
    bool chooseFile = true;
    bool confirmReset = true;
    int progressUpper = -1;
    std::atomic<int> pumps{0};
    // Set to append the master mute's item-5 write the way the view does.
    std::function<void(int)> mute;

private:
    RecordingViewPort* port_;
};

class FakePinger : public Pinger {
public:
    bool Ping(const std::string& address, int, std::stop_token cut) override
    {
        ++pings;
        lastAddress = address;
        if (cut.stop_requested()) {
            ++cutPings;
            return false;
        }
        if (echoDelayMs_.load() > 0) return LateEcho(cut);
        std::unique_lock lock(holdMutex_);
        ++waiting_;
        holdCv_.notify_all();
        // A guard, not a limit: a ping held on the thread that should release it ends after it.
        holdCv_.wait_for(lock, std::chrono::seconds(5), [this] { return !held_ || passes_ > 0; });
        --waiting_;
        if (held_ && passes_ > 0) {
            --passes_;
            return passAnswer_;
        }
        return answer.load();
    }
    // While held, every ping waits for Release (a device that has not echoed yet); the test decides
    // when it answers and what. A held ping waits outside the link clock, and no cut ends it: release
    // it before the end.
    void Hold()
    {
        std::lock_guard lock(holdMutex_);
        held_ = true;
    }
    void Release(bool answers)
    {
        std::lock_guard lock(holdMutex_);
        answer = answers;
        held_ = false;
        ++releases_;
        holdCv_.notify_all();
    }
    // Lets one waiting ping answer while every later one is held again: the test sees each step
    // of a series of pings however fast the link's time runs.
    void ReleaseOne(bool answers)
    {
        std::lock_guard lock(holdMutex_);
        passAnswer_ = answers;
        ++passes_;
        holdCv_.notify_all();
    }
    // Pings waiting in Hold now, or for their late echo.
    int Waiting()
    {
        std::lock_guard lock(holdMutex_);
        return waiting_;
    }
    // Every later ping waits ms link milliseconds, through the link clock, before it answers
    // `answer`; LinkForever: a device that has left the network and never echoes. Such a ping
    // ends early only when its caller cuts it (answering false) or at Release (answering as told).
    void SetEchoDelay(std::int64_t ms) { echoDelayMs_ = ms; }
    std::atomic<bool> answer{true};
    std::atomic<int> pings{0};
    // Pings that ended because their caller cut them.
    std::atomic<int> cutPings{0};
    std::string lastAddress;

private:
    bool LateEcho(std::stop_token cut)
    {
        // Made before the lock is taken, and so gone after it is given back: the callback takes it.
        std::stop_callback wake(cut, [this] {
            std::lock_guard lock(holdMutex_);
            holdCv_.notify_all();
        });
        std::unique_lock lock(holdMutex_);
        const std::uint64_t releases = releases_;
        ++waiting_;
        holdCv_.notify_all();
        LinkWaitFor(holdCv_, lock, echoDelayMs_.load(), [&] { return cut.stop_requested() || releases_ != releases; });
        --waiting_;
        if (cut.stop_requested()) {
            ++cutPings;
            return false;
        }
        return answer.load();
    }

    std::mutex holdMutex_;
    std::condition_variable holdCv_;
    bool held_ = false;
    int waiting_ = 0;
    int passes_ = 0;
    bool passAnswer_ = false;
    std::uint64_t releases_ = 0;
    std::atomic<std::int64_t> echoDelayMs_{0};
};

class FakeAdapters : public AdapterSource {
public:
    bool ListAdapters(std::vector<NetAdapter>& adapters) override
    {
        std::lock_guard lock(mutex);
        adapters = list;
        return readable;
    }
    void Set(std::vector<NetAdapter> adapters)
    {
        std::lock_guard lock(mutex);
        list = std::move(adapters);
    }
    std::mutex mutex;
    std::vector<NetAdapter> list{{"127.0.0.1", "255.0.0.0"}};
    bool readable = true;
};
