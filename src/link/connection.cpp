#include "link/connection.h"

#include <mutex>

#include "link/ktv_command.h"
#include "link/link_clock.h"
#include "link/link_close.h"
#include "link/link_state.h"
#include "link/net_socket.h"
#include "link/parameter_transfers.h"
#include "link/transfer_worker.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

namespace {
constexpr const char* NothingToOpenEn = "No connection can be opened";
constexpr const char* NothingToOpenCn = "没有连接可以打开";
constexpr const char* FirmwareFailedEn = "The firmware update failed";
constexpr const char* FirmwareFailedCn = "固件更新失败";
constexpr const char* UpdateDoneEn = "Update successfully";
constexpr const char* UpdateDoneCn = "更新完成";

std::string Localised(const char* english, const char* chinese)
{
    return LanguageFlag == 0 ? std::string(english) : UiText(chinese);
}
}  // namespace

ConnectionManager::ConnectionManager(CKTVCommand& command, CKTV_Data& model, TransferWorker& worker,
                                     ParameterTransfers& transfers, CNet_Socket& net, UsbLinkOps& usb)
    : command_(command), model_(model), worker_(worker), transfers_(transfers), net_(net), usb_(usb)
{
}

void ConnectionManager::ShowText(const char* english, const char* chinese, int kind)
{
    MainViewPort().ShowNotice(Localised(english, chinese), kind);
}

LinkLook ConnectionManager::LinkStateButton(int language, bool connected)
{
    LinkLook look;
    auto set = [&look](int a, int b, int c) {
        look.bitmaps[0] = a;
        look.bitmaps[1] = b;
        look.bitmaps[2] = c;
    };
    if (language == 1) connected ? set(8741, 8750, 8750) : set(8751, 8740, 8740);
    else if (language == 2) connected ? set(1351, 1352, 1352) : set(1353, 1354, 1354);
    else connected ? set(8743, 8752, 8752) : set(8753, 8742, 8742);
    look.blink = !connected;
    return look;
}

LinkLook ConnectionManager::LinkStateLook(int language, bool connected)
{
    LinkLook look = LinkStateButton(language, connected);
    if (language == 1) look.text = connected ? ConnectedTextCn : NotConnectedTextCn;
    else if (language == 2) look.text = UiText(connected ? ConnectedTextCn : NotConnectedTextCn);
    else look.text = connected ? ConnectedTextEn : NotConnectedTextEn;
    return look;
}

void ConnectionManager::ShowLinkState(bool connected) { ShowConnectedLook(connected); }

void ConnectionManager::CloseByLinkType()
{
    switch (LinkType.load()) {
    case LinkUsb:
        usb_.CloseUsbLink();
        break;
    case LinkNetwork:
        CloseNetworkLink();
        break;
    case LinkSerial:
        // Nothing opens the serial link; closing it only drops the flags.
        DeviceConnected = 0;
        LinkType = LinkNone;
        ShowLinkState(false);
        break;
    default:
        break;
    }
}

bool ConnectionManager::OpeningRefused() const
{
    // A firmware reconnect attempt is counted before it looks at its cancel flag, and the dialog
    // sets that flag before it goes. So once the dialog has gone, an attempt that this look finds
    // idle sees the flag and opens nothing: a road that passes here never shares the device or the
    // one socket with an attempt, and what a left attempt closes again is only what it opened.
    // (While the dialog is open, it is modal, and the link type its start set keeps the automatic
    // roads shut.)
    return attempt_.Pending() || disconnectPending_ || (otherOpener_ && otherOpener_());
}

void ConnectionManager::GiveBackLinkType()
{
    if (DeviceConnected || disconnectPending_ || attempt_.Pending()) return;
    LinkType = LinkNone;
}

void ConnectionManager::ToggleConnection()
{
    // A network connect under way answers soon; the button waits for it rather than opening a
    // second link beside it. A link still closing is not connected again before its close, nor is
    // one opened while a firmware reconnect attempt may still open or close one.
    if (OpeningRefused()) return;
    StateFlags[StateHandshakePending] = 0;
    if (DeviceConnected) {
        BeginDisconnect();
        return;
    }
    deviceListB_ = usb_.FreeDevices();
    const std::size_t n = deviceListB_.size();
    const bool reachable = net_.IsReachable();
    LinkHost& host = CurrentLinkHost();
    if (n == 1 && reachable) {
        host.TrackLinkMenu({{LinkMenuUsb, "USB"}, {LinkMenuNetwork, ConnectionTypeText}});
    } else if (n >= 2) {
        std::vector<LinkMenuItem> items;
        for (std::size_t i = 0; i < n && DeviceMenuFirst + i <= DeviceMenuLast; ++i)
            items.push_back({static_cast<unsigned>(DeviceMenuFirst + i), "USB" + std::to_string(i + 1)});
        if (reachable) items.push_back({LinkMenuNetwork, DeviceIpAddress.Get()});
        host.TrackLinkMenu(items);
    } else if (n == 1) {
        if (!usb_.ConnectUsbDevice(deviceListB_[0])) transfers_.ShowUsbFailure();
    } else if (reachable) {
        ConnectNetwork();
    } else {
        ShowText(NothingToOpenEn, NothingToOpenCn, 2000);
    }
}

void ConnectionManager::BeginDisconnect()
{
    // The window does not wait for the worker: its transaction may be on the wire for as long as
    // a reply takes. The stop is signalled now and the link closes after the pause.
    worker_.SignalStop();
    TransferOn = 0;
    DeviceConnected = 0;
    // From here on the program is as good as disconnected: an edit marks nothing to send.
    SyncedFlag = 0;
    disconnectPending_ = true;
    ShowLinkState(false);
    CurrentLinkHost().StartViewTimer(DisconnectPauseTimer, DisconnectPauseMs);
}

void ConnectionManager::FinishDisconnect()
{
    if (!disconnectPending_) return;
    disconnectPending_ = false;
    // A worker still on the wire after the pause has its waits cut by the stop (a reconnect's ping
    // too) and leaves at once; only then is the link closed, so that no descriptor is pulled away
    // under a wait of its and no flag of the link is cleared while it runs.
    worker_.StopTransfer(StopMode::Full);
    CloseByLinkType();
}

void ConnectionManager::OnDeviceMenuItem(unsigned id)
{
    if (id < DeviceMenuFirst || id > DeviceMenuLast) return;
    const std::size_t index = id - DeviceMenuFirst;
    if (index >= deviceListB_.size()) return;  // a stale menu: the list changed since
    if (OpeningRefused()) return;              // a link is being opened or closed
    if (!usb_.ConnectUsbDevice(deviceListB_[index])) ShowText(UsbFailTextEn, UsbFailTextCn, 2000);
}

void ConnectionManager::OnLinkTypeUsb()
{
    if (LinkType != LinkNone || OpeningRefused()) return;  // a link is open, or opening or closing
    LinkType = LinkUsb;
    if (usb_.OpenFirstHidDevice()) {
        usb_.StartUsbLink();
    } else {
        ShowText(UsbFailTextEn, UsbFailTextCn, 2000);
        LinkType = LinkNone;
    }
}

void ConnectionManager::OnLinkTypeNetwork() { ConnectNetwork(); }

void ConnectionManager::OnLinkFailed(int)
{
    if (!DeviceConnected) return;
    worker_.StopTransfer(StopMode::Full);
    if (FirmwareMode) {
        FirmwareMode = 0;
        ShowText(FirmwareFailedEn, FirmwareFailedCn, 2001);
        CurrentLinkHost().SetFirmwareStatus(Localised(FirmwareFailedEn, FirmwareFailedCn));
    }
    FirmwareMode = 0;
    transfers_.ShowLinkFailure();
    CloseByLinkType();
    command_.ClearSendQueue();
}

void ConnectionManager::OnTransferStep() { TransferBusy = 0; }

void ConnectionManager::OnFirmwareUpdateDone(int lParam)
{
    if (lParam != static_cast<int>(FirmwareDoneCode)) return;
    worker_.StopTransfer(StopMode::Full);
    FirmwareMode = 0;
    CloseByLinkType();
    ShowText(UpdateDoneEn, UpdateDoneCn, 2000);
}

void ConnectionManager::OnSettingsMenuButton() { CurrentLinkHost().TrackSettingsMenu(); }

void ConnectionManager::OnFactoryReset()
{
    LinkHost& host = CurrentLinkHost();
    if (!host.ConfirmFactoryReset()) return;
    host.StartViewTimer(FactoryResetTimer, 1000);
    if (!DeviceConnected) ShowText(NothingToOpenEn, NothingToOpenCn, 2000);
}

void ConnectionManager::ConnectAndStart()
{
    if (OpeningRefused()) return;
    if (LinkType == LinkUsb) {
        if (!usb_.OpenFirstHidDevice()) {
            transfers_.ShowLinkFailure();
            return;
        }
        transfers_.ResetCounter();
        DeviceConnected = 1;
        command_.SetOwner(nullptr);
        {
            std::lock_guard lock(SendLock);
            transfers_.QueueStartupReads(0);
        }
    } else if (LinkType == LinkNetwork) {
        // The network connect starts the worker itself once the link is open.
        ConnectNetwork();
        return;
    } else {
        return;
    }
    worker_.StartTransfer();
}

bool ConnectionManager::ConnectNetwork() { return StartNetworkConnect(false); }

bool ConnectionManager::StartNetworkConnect(bool automatic)
{
    if (LinkType != LinkNone || OpeningRefused()) return false;
    LinkType = LinkNetwork;
    automaticConnect_ = automatic;
    return attempt_.Run([this] { return net_.IsDeviceInSubnet() && net_.Connect(); },
                        [this](bool opened) { FinishNetworkConnect(opened); });
}

void ConnectionManager::OnNetConnectDone(std::intptr_t wParam, std::intptr_t lParam) { attempt_.Take(wParam, lParam); }

bool ConnectionManager::StartNetConnect(NetConnectAttempt::Steps steps, NetConnectAttempt::Finish finish,
                                        std::intptr_t& ticket)
{
    if (OpeningRefused()) return false;
    ticket = attempt_.Number() + 1;
    attempt_.Run(std::move(steps), std::move(finish));
    return true;
}

void ConnectionManager::ForgetNetConnect(std::intptr_t ticket)
{
    if (!attempt_.Pending() || attempt_.Number() != ticket) return;
    attempt_.Redirect([this](bool opened) {
        if (opened) net_.Close();
        if (LinkType == LinkNetwork && !DeviceConnected) LinkType = LinkNone;
    });
}

bool ConnectionManager::FinishNetworkConnect(bool opened)
{
    if (opened) {
        command_.SetOwner(nullptr);
        command_.ClearSendQueue();
        model_.SetAllDirty(0);
        transfers_.ResetCounter();
        DeviceConnected = 1;
        reconnectRetries_ = 0;
        {
            std::lock_guard lock(SendLock);
            NetLinkUp = 1;
            transfers_.QueueStartupReads(0);
        }
        worker_.StartTransfer();
        ShowLinkState(true);
        if (automaticConnect_) MainViewPort().PostToView(WM_NET_CONNECTED, 0, 0);
        return true;
    }
    ShowText(WifiFailTextEn, WifiFailTextCn, 2000);
    LinkType = LinkNone;
    return false;
}

bool ConnectionManager::CloseNetworkLink()
{
    net_.Close();
    FinishLinkClose(model_);
    NetLinkUp = 0;
    return true;
}

void ConnectionManager::OnNetReachable() { StartNetworkConnect(true); }

void ConnectionManager::OnNetConnected() { net_.StopPing(1); }

bool ConnectionManager::ReconnectNetwork()
{
    net_.Close();
    return attempt_.Run(
        [this] {
            LinkSleep(DisconnectPauseMs);
            return net_.Connect();
        },
        [this, link = LinkType.load()](bool opened) {
            // The link was closed while the reconnect waited (a link failure reported before it):
            // what the reconnect opened has no link to serve.
            if (LinkType != link) {
                if (opened) net_.Close();
                return;
            }
            FinishReconnect(opened);
        });
}

// Nothing in the program posts WM_RECONNECT_RETRY (the worker's network steps reconnect by
// themselves); the handler stays as the view's answer to the message, for whoever posts it.
void ConnectionManager::OnReconnectRetry()
{
    // A connect under way (this link's reconnect, or its first connect) decides by its own end; a
    // link that the user is closing is not reconnected.
    if (OpeningRefused()) return;
    ++reconnectRetries_;
    if (reconnectRetries_ < 3) {
        // The socket and the reply assembler belong to the worker while it runs: end its thread
        // first, so that neither is changed under a transaction in progress.
        worker_.StopTransfer(StopMode::ThreadOnly);
        ReconnectNetwork();
        return;
    }
    GiveUpNetwork();
}

void ConnectionManager::FinishReconnect(bool opened)
{
    if (!opened) {
        GiveUpNetwork();
        return;
    }
    CurrentLinkHost().HideProgress();
    command_.ResetAssembler();
    worker_.StartTransfer();
}

void ConnectionManager::GiveUpNetwork()
{
    worker_.StopTransfer(StopMode::Full);
    CloseNetworkLink();
    reconnectRetries_ = 0;
    // The close has already set LinkType to 0; the text is still the network link's.
    MainViewPort().ShowNotice(LinkFailureText(LinkNetwork), 2000);
}
