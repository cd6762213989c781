#pragma once
// Connection management of the main view: the connect button, the device menu and the link-type
// menu, the automatic network connect, closing a link after a transport failure, the link-state
// display, the ends of block transfers and firmware updates, and the factory reset's connection
// test. Everything here runs on the UI thread; the worker reports only by posted messages, so a
// close always runs after the worker has been stopped. The connect button's disconnect does not
// wait on the UI thread: it tells the worker to stop and the view's timer closes the link later.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/link_host.h"
#include "link/net_connect_attempt.h"

class CKTVCommand;
class CKTV_Data;
class CNet_Socket;
class ParameterTransfers;
class TransferWorker;

// What connection management needs of the USB HID side.
class UsbLinkOps {
public:
    virtual ~UsbLinkOps() = default;
    // Enumerates the matching devices and answers the free ones, in enumeration order.
    virtual std::vector<std::string> FreeDevices() = 0;
    // Opens the device at path and runs the USB link start; false when it cannot be opened.
    virtual bool ConnectUsbDevice(const std::string& path) = 0;
    // Opens the remembered device or the first free one (LinkType becomes 1); false when none.
    virtual bool OpenFirstHidDevice() = 0;
    // The USB link start after a successful open (queue cleared, marks reset, handshake queued,
    // input report zeroed, link state shown, worker started).
    virtual void StartUsbLink() = 0;
    // Closes the HID link (handles, in-use mark, flags, LinkType 0).
    virtual void CloseUsbLink() = 0;
};

// Command ids of the link menus.
constexpr unsigned LinkMenuUsb = 732;
constexpr unsigned LinkMenuNetwork = 733;
constexpr unsigned DeviceMenuFirst = 6600;
constexpr unsigned DeviceMenuLast = 6700;
constexpr unsigned FirmwareDoneCode = 57;
constexpr int FactoryResetTimer = 10000;
// The view's timer whose expiry ends the connect button's disconnect pause.
constexpr int DisconnectPauseTimer = 10001;

class ConnectionManager {
public:
    static constexpr int DisconnectPauseMs = 500;

    ConnectionManager(CKTVCommand& command, CKTV_Data& model, TransferWorker& worker, ParameterTransfers& transfers,
                      CNet_Socket& net, UsbLinkOps& usb);

    // The connect button (also the version check on a mismatch). A disconnect returns at once: the
    // worker is told to stop, and the link closes when the view's DisconnectPauseTimer has run its
    // DisconnectPauseMs (FinishDisconnect), so that a transaction in progress can end.
    void ToggleConnection();
    // Between the connect button's disconnect and the link's close: edits no longer reach the
    // device, and no road opens a link.
    bool DisconnectPending() const { return disconnectPending_; }
    // Another opener of the link, on a thread of its own: the firmware dialog's reconnect attempt,
    // which may outlive its dialog and then still opens the device or the socket and closes it
    // again. While `atWork` answers true no road here opens a link (OpeningRefused).
    void SetOtherOpener(std::function<bool()> atWork) { otherOpener_ = std::move(atWork); }
    // No road opens a link now: a network connect is under way, the last link is still closing, or
    // the other opener is at work. The road returns and the user presses again a moment later; the
    // window never waits for any of them.
    bool OpeningRefused() const;
    // The firmware dialog has gone: the link type it chose for a link that never opened goes back,
    // so that LINK and the automatic connect may open one again. Nothing while a link is open,
    // closing or being opened here.
    void GiveBackLinkType();
    // Ends the disconnect pause: stops the worker, cutting its waits short if it is still on the
    // wire, waits for its thread, and only then closes the link. Nothing when no disconnect waits.
    // The view's timer calls it, and every road that needs the link closed at once.
    void FinishDisconnect();
    void OnDeviceMenuItem(unsigned id);
    void OnLinkTypeUsb();
    void OnLinkTypeNetwork();
    void OnLinkFailed(int lParam);
    void ShowLinkState(bool connected);
    void OnTransferStep();
    void OnFirmwareUpdateDone(int lParam);
    void OnSettingsMenuButton();
    void OnFactoryReset();
    void ConnectAndStart();
    // Closes the link by LinkType; every caller has stopped the worker before.
    void CloseByLinkType();

    // The network link. ConnectNetwork answers whether the link opened; with connects in the
    // background it answers whether an attempt started, and WM_NET_CONNECT_DONE finishes it.
    bool ConnectNetwork();
    // Every network connect (this one, the reconnect and the firmware dialog's start) runs its ping
    // and TCP connect on a thread of its own in the program (see net_connect_attempt.h); by
    // default they run in the caller.
    void RunConnectsInBackground(bool on) { attempt_.SetBackground(on); }
    // Handler of WM_NET_CONNECT_DONE: finishes the attempt in progress as its caller always did.
    void OnNetConnectDone(std::intptr_t wParam, std::intptr_t lParam);
    // A network connect has started and not yet finished.
    bool NetConnectPending() const { return attempt_.Pending(); }
    // Ends a connect in progress without finishing it (the program's shut-down).
    void EndNetConnect() { attempt_.End(); }
    // A network connect of another part of the link (the firmware dialog's start) on the same
    // path: steps, then finish with the outcome on the UI thread. False, with nothing started,
    // while a connect is under way or the last link is still closing; else `ticket` names the
    // attempt (ForgetNetConnect).
    bool StartNetConnect(NetConnectAttempt::Steps steps, NetConnectAttempt::Finish finish, std::intptr_t& ticket);
    // The starter of attempt `ticket` has gone: when it is still under way, its outcome only
    // closes what it opened and gives the link type back.
    void ForgetNetConnect(std::intptr_t ticket);
    bool CloseNetworkLink();
    void OnNetReachable();
    void OnNetConnected();
    // Closes the socket and connects again after the pause; the outcome ends the retry (with
    // connects in the background it answers whether the attempt started).
    bool ReconnectNetwork();
    // Handler of WM_RECONNECT_RETRY, which nothing in the program posts (the worker reconnects by
    // itself); kept as the view's answer to that message.
    void OnReconnectRetry();

    // The free devices offered by the last connect-button press (the device menu's items).
    const std::vector<std::string>& DeviceListB() const { return deviceListB_; }

    // How the connect button and the link-state text look for a language (0 English,
    // 1 Simplified, 2 Traditional Chinese) and state.
    static LinkLook LinkStateLook(int language, bool connected);
    // The same without the text (which for Traditional Chinese needs the converter).
    static LinkLook LinkStateButton(int language, bool connected);

private:
    void BeginDisconnect();
    void ShowText(const char* english, const char* chinese, int kind);
    bool StartNetworkConnect(bool automatic);
    bool FinishNetworkConnect(bool opened);
    void FinishReconnect(bool opened);
    // The reconnect gives up: worker stopped, link closed, the count cleared, the failure shown.
    void GiveUpNetwork();

    CKTVCommand& command_;
    CKTV_Data& model_;
    TransferWorker& worker_;
    ParameterTransfers& transfers_;
    CNet_Socket& net_;
    UsbLinkOps& usb_;
    std::vector<std::string> deviceListB_;
    int reconnectRetries_ = 0;
    NetConnectAttempt attempt_;
    bool automaticConnect_ = false;  // the attempt in progress answers WM_NET_REACHABLE
    bool disconnectPending_ = false;
    std::function<bool()> otherOpener_;
};
