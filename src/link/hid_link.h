#pragma once
// The USB HID link of the main view: the start-up registration and connect, the link start after
// a device opened, the close, and what happens when HID interfaces arrive or leave. The device
// state itself is HidDevices'. Runs on the UI thread, except the watch's callback, which only
// queues the change and posts WM_HID_DEVICE_CHANGE.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/connection.h"
#include "link/hid_backend.h"

class CKTVCommand;
class CKTV_Data;
class HidDevices;
class ParameterTransfers;
class TransferWorker;

class HidLink : public UsbLinkOps {
public:
    HidLink(HidDevices& devices, CKTVCommand& command, CKTV_Data& model, ParameterTransfers& transfers,
            TransferWorker& worker);
    ~HidLink() override;  // stops the watch
    HidLink(const HidLink&) = delete;
    HidLink& operator=(const HidLink&) = delete;

    // ---- Start-up (the view's initial update and its start-up connect message).
    // Starts reporting arrivals and removals; once for the life of the link. False when the
    // platform cannot watch (the link then works without hot-plug). The watch must outlive the
    // link, which stops it when it ends.
    bool RegisterHidNotification(HidWatch& watch);
    void EnsureUsbRegistryKey();
    // Opens the first free device and, on success, starts the USB link. The caller then restarts
    // the reachability timer whatever this answered.
    bool StartupConnect();
    // While `refused` answers true (connection management's OpeningRefused: a firmware reconnect
    // attempt may still open or close a link), neither the start-up connect nor an arrival opens a
    // device.
    void SetOpeningRefused(std::function<bool()> refused) { openingRefused_ = std::move(refused); }

    // ---- UsbLinkOps (connection management).
    std::vector<std::string> FreeDevices() override;
    // Opens the free device at path and starts the USB link; false when it is taken or does not
    // open.
    bool ConnectUsbDevice(const std::string& path) override;
    bool OpenFirstHidDevice() override;
    // The link start after a successful open: queue cleared, dirty state reset, batch counter 0,
    // connected, handshake and version read queued under SendLock, input report zeroed,
    // connected state shown, worker started.
    void StartUsbLink() override;
    // Closes the device and ends the USB link; every caller stopped the worker before.
    void CloseUsbLink() override;

    // ---- Device changes.
    // Handler of WM_HID_DEVICE_CHANGE: handles every change queued since the last one.
    void OnHidDeviceChangeMessage();
    // One arrival or removal (UI thread). Answers true, as the handler always did.
    bool OnDeviceChange(HidChange change, const std::string& path);
    // Handler of WM_CLOSE_USB_HANDLES: drops the handle, reopens and starts the worker; false
    // when nothing opened.
    bool OnCloseUsbHandles();

    // Removes this copy's mark of its device (shut-down, firmware restart).
    bool DeleteUsbPathValue();

private:
    void OnArrival(const std::string& path);
    void OnRemoval(const std::string& path);
    void ShowLinkState(bool connected);
    bool OpeningRefused() const { return openingRefused_ && openingRefused_(); }

    HidDevices& devices_;
    CKTVCommand& command_;
    CKTV_Data& model_;
    ParameterTransfers& transfers_;
    TransferWorker& worker_;

    std::function<bool()> openingRefused_;
    HidWatch* watch_ = nullptr;
    std::mutex changesMutex_;
    std::deque<std::pair<HidChange, std::string>> changes_;
};
