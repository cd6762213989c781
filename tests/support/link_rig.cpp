#include "support/link_rig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "protocol/device_frame.h"
#include "protocol/firmware_messages.h"
#include "protocol/worker_messages.h"
#include "support/model_world.h"

using namespace std::chrono_literals;

namespace {

// How often (link milliseconds) a pump looks at its condition when nothing is posted.
constexpr std::int64_t PumpSliceMs = 5;
// A pump gives up after this much real time even if link time stood still: only a thread that
// never waits can stop the stepped clock, and the test should fail rather than hang.
constexpr auto HangGuard = std::chrono::seconds(120);

bool IsPoll(const devsim::SimFrame& f)
{
    return f.command == FrameCmdRead && f.dataClass == ClassSystem && f.target == SysPoll;
}

}  // namespace

std::string HeaderText(const devsim::SimFrame& f)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02X s%d c%d t%d i%d", f.command, f.slot, f.dataClass, f.target, f.item);
    return text;
}

// ---- link host

void RigHost::MuteMasterDuringTransfer(int restore)
{
    RecordingLinkHost::MuteMasterDuringTransfer(restore);
    rig_.masterMute.Apply(restore, rig_.command);
}

void RigHost::StartViewTimer(int id, int periodMs)
{
    RecordingLinkHost::StartViewTimer(id, periodMs);
    if (id == DisconnectPauseTimer) rig_.disconnectDueMs_ = LinkTime().NowMs() + periodMs;
}

void RigHost::PumpSentMessages()
{
    ++pumps;
    rig_.port.RunSent();
}

// ---- firmware side

// The update starts over the link that is open (the dialog's own start closes it first).
bool RigFirmwareOps::OpenFirstHidDevice()
{
    if (beforeOpen) beforeOpen();
    return rig_.devices.IsOpen() || rig_.devices.OpenFirstHidDevice();
}
bool RigFirmwareOps::DeleteUsbPathValue() { return rig_.devices.DeleteUsbPathValue(); }
bool RigFirmwareOps::ReopenHidDevice()
{
    // The device comes back on the bus after its restart into the update mode.
    if (!rig_.hid.IsPresent()) rig_.hid.Plug();
    return rig_.devices.ReopenHidDevice();
}
bool RigFirmwareOps::IsNetReachable() { return rig_.net.IsReachable(); }
bool RigFirmwareOps::NetConnect() { return rig_.net.Connect(); }
void RigFirmwareOps::ClearSendQueue() { rig_.command.ClearSendQueue(); }
bool RigFirmwareOps::StartTransfer() { return rig_.worker.StartTransfer(); }
void RigFirmwareOps::ShowLinkFailure() { rig_.transfers.ShowLinkFailure(); }
void RigFirmwareOps::CloseUnusedLink(int linkType)
{
    if (linkType == LinkNetwork) {
        rig_.net.Close();
        return;
    }
    rig_.devices.CloseDevice();
    rig_.devices.DeleteUsbPathValue();
}

// ---- the rig

LinkRig::FreshWorld::FreshWorld()
{
    ResetModelWorld();
}

LinkRig::LinkRig(RigTime t)
    : time(t), stepped(t == RigTime::Stepped ? std::make_unique<SteppedLinkClock>() : nullptr)
{
    port.HandleWith([this](unsigned msg, std::intptr_t wParam, std::intptr_t lParam) { Handle(msg, wParam, lParam); });
    SetMainViewPort(&port);
    SetLinkHost(&host);
    model.LoadFromImage(LiveParameterImage, 0);
    device.LoadDefaults();
    if (time == RigTime::Real) tcpPort = server.Start(0);
    DeviceIpAddress.Set("127.0.0.1");
    DevicePort = tcpPort;
    hidBus.AddAmplifier(hid.Path(), &hid);
    worker.SetHidTransport(&devices);
    worker.SetNetTransport(&net);
    worker.SetFirmwareRunner(&firmware);
    worker.SetStartPing([this] { net.StartPing(); });
    // As the program wires them: no road opens a link while a firmware reconnect attempt is at work.
    conn.SetOtherOpener([this] { return firmware.RetryAttemptsRunning() > 0; });
    usb.SetOpeningRefused([this] { return conn.OpeningRefused(); });
    command.SetFirmwareProgressHandler([this](const CSendData& packet) { firmware.OnPacketAnswered(packet); });
}

LinkRig::~LinkRig()
{
    JoinLeftLinkThreads();
    worker.StopTransfer(StopMode::Full);
    net.StopPing(0);
    net.Close();
    server.Stop();
    command.SetFirmwareProgressHandler({});
    SetLinkHost(nullptr);
    SetMainViewPort(nullptr);
    DeviceIpAddress.Set(DefaultDeviceIpAddress);
    DevicePort = DefaultDevicePort;
    ResetAll();
}

void LinkRig::NoteUiTime(std::int64_t ms, bool stop)
{
    std::int64_t& slot = stop ? maxStopMs_ : maxUiMs_;
    slot = std::max(slot, ms);
}

void LinkRig::Ui(const std::function<void()>& fn, bool stops)
{
    const std::int64_t start = LinkTime().NowMs();
    fn();
    NoteUiTime(LinkTime().NowMs() - start, stops);
}

void LinkRig::Handle(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    const std::int64_t start = LinkTime().NowMs();
    const int refused = shown.versionsRefused.load();
    replies.Handle(msg, wParam, lParam);
    if (onMessage) onMessage(msg, wParam, lParam);
    // These close the link, waiting for the worker's transaction by design.
    const bool stops = msg == WM_LINK_FAILED || msg == WM_FIRMWARE_UPDATE_DONE || shown.versionsRefused.load() != refused;
    NoteUiTime(LinkTime().NowMs() - start, stops);
}

bool LinkRig::OpenLink(Wire wire)
{
    bool ok = false;
    if (wire == Wire::Hid) {
        // One free device and no network: the connect button opens it at once.
        net.SetReachable(false);
        pinger.answer = false;
        Ui([&] { conn.ToggleConnection(); });
        ok = DeviceConnected && LinkType == LinkUsb;
    } else {
        // No USB device and the device reachable: the connect button opens the network link.
        if (hid.IsPresent()) hid.Unplug();
        net.SetReachable(true);
        pinger.answer = true;
        Ui([&] { conn.ToggleConnection(); });
        ok = DeviceConnected && LinkType == LinkNetwork;
    }
    return ok;
}

bool LinkRig::Connect(Wire wire, std::chrono::milliseconds timeout)
{
    const int loaded = shown.rowsLoaded.load();
    if (!OpenLink(wire)) return false;
    return PumpUntil([&] { return shown.rowsLoaded.load() > loaded; }, timeout);
}

bool LinkRig::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const std::int64_t until = LinkDeadline(timeout.count());
    const auto guard = std::chrono::steady_clock::now() + HangGuard;
    for (;;) {
        port.RunPending();
        RunDueDisconnect();
        if (done()) return true;
        const std::int64_t now = LinkTime().NowMs();
        if (now >= until) return false;
        if (std::chrono::steady_clock::now() >= guard) {
            ADD_FAILURE() << "link time stood still at " << now << " ms";
            return false;
        }
        port.WaitForWork(std::min(until, now + PumpSliceMs));
    }
}

void LinkRig::RunDueDisconnect()
{
    if (disconnectDueMs_ < 0 || LinkTime().NowMs() < disconnectDueMs_) return;
    disconnectDueMs_ = -1;
    Ui([&] { conn.FinishDisconnect(); }, true);
}

bool LinkRig::Disconnect(std::chrono::milliseconds timeout)
{
    Ui([&] { conn.ToggleConnection(); });
    return PumpUntil([&] { return !conn.DisconnectPending() && LinkType == LinkNone; }, timeout);
}

int LinkRig::TcpConnections() { return time == RigTime::Stepped ? stream.Connections() : server.Connections(); }

bool LinkRig::TcpClientConnected()
{
    return time == RigTime::Stepped ? stream.ClientConnected() : server.ClientConnected();
}

void LinkRig::DropTcpConnection()
{
    if (time == RigTime::Stepped) stream.DropConnection();
    else server.DropConnection();
}

bool LinkRig::WaitForTcpConnections(int n, std::chrono::milliseconds timeout)
{
    return PumpUntil([&] { return TcpConnections() >= n; }, timeout);
}

void LinkRig::PumpFor(std::chrono::milliseconds span)
{
    if (time == RigTime::Stepped) {
        PumpUntil([] { return false; }, span);
        return;
    }
    // On the wall clock nothing is watched but the messages: wait for each one, as the view's
    // event loop does, instead of looking every few milliseconds (benchmarks measure this thread).
    const std::int64_t until = LinkDeadline(span.count());
    for (;;) {
        port.RunPending();
        RunDueDisconnect();
        if (LinkTime().NowMs() >= until) return;
        port.WaitForWork(disconnectDueMs_ >= 0 ? std::min(until, disconnectDueMs_) : until);
    }
}

bool LinkRig::Settle(std::chrono::milliseconds timeout, int polls, const std::function<bool()>& giveUp)
{
    const std::size_t from = device.Log().size();
    bool gaveUp = false;
    const bool settled = PumpUntil(
        [&] {
            if (giveUp && giveUp()) return gaveUp = true;
            const std::vector<devsim::SimFrame> log = device.Log();
            if (log.size() < from + static_cast<std::size_t>(polls)) return false;
            for (std::size_t i = log.size() - static_cast<std::size_t>(polls); i < log.size(); ++i)
                if (!IsPoll(log[i])) return false;
            return true;
        },
        timeout);
    return settled && !gaveUp;
}

bool LinkRig::StartFirmware(const std::vector<std::uint8_t>& file)
{
    bool ok = false;
    Ui([&] {
        worker.StopTransfer(StopMode::Full);
        command.ClearSendQueue();
        if (!firmware.ParseFirmwareBytes(file.data(), file.size())) return;
        firmware.ScaleProgress();
        ok = firmware.RetryFirmwareConnect(false);
    }, true);
    return ok;
}

std::vector<std::string> LinkRig::DeviceDiffersFromModel(bool wholeRows)
{
    // The scan packs into the live image on the worker; store only while no worker runs.
    worker.StopTransfer(StopMode::ThreadOnly);
    model.StoreToImage();
    const std::vector<std::uint8_t> image = device.Image(0);
    std::vector<std::string> diffs;
    for (int r = 0; r < InputRowCount; ++r)
        for (int item = 0; item < InputItemCount; ++item) {
            // The name stays the model's own until a row send carries it.
            if (item == ItemInputName) continue;
            if (!wholeRows && (item == ItemCrossover || item == ItemSettings)) continue;
            const int at = InputRowStart(r) + ItemSize * item;
            if (std::memcmp(image.data() + at, LiveParameterImage + at, ItemSize) != 0)
                diffs.push_back("music " + std::to_string(r) + " item " + std::to_string(item));
        }
    for (int c = 0; c < OutputRowCount; ++c)
        for (int item = 0; item < OutputItemCount; ++item) {
            const int at = OutputRowStart(c) + ItemSize * item;
            if (std::memcmp(image.data() + at, LiveParameterImage + at, ItemSize) != 0)
                diffs.push_back("output " + std::to_string(c) + " item " + std::to_string(item));
        }
    return diffs;
}

std::vector<RigMessage> LinkRig::History() const { return port.Posted(); }

int LinkRig::CountMessages(unsigned msg) const { return port.CountPosted(msg); }

std::vector<std::pair<std::string, int>> LinkRig::Notices() const { return port.Notices(); }

std::vector<std::string> LinkRig::Headers(std::size_t from) const
{
    std::vector<std::string> out;
    const std::vector<devsim::SimFrame> log = device.Log();
    for (std::size_t i = from; i < log.size(); ++i) out.push_back(HeaderText(log[i]));
    return out;
}
