#pragma once
// Everything of the device link that the main view owns: the send queue with its reply path, the
// transfer worker, the USB HID link, the network socket with its reachability thread, connection
// management and the firmware update, wired together the way the program runs them. The OS
// services come in from outside, so a test can put the simulated device behind them.
#include "link/connection.h"
#include "link/firmware_update.h"
#include "link/hid_devices.h"
#include "link/hid_link.h"
#include "link/ktv_command.h"
#include "link/net_socket.h"
#include "link/parameter_transfers.h"
#include "link/settings_store.h"
#include "link/transfer_worker.h"

class CKTV_Data;

struct LinkEnvironment {
    HidBackend* hid = nullptr;
    SettingsStore* marks = nullptr;   // the USB in-use marks shared by running copies
    StreamSocket* socket = nullptr;
    AdapterSource* adapters = nullptr;
    Pinger* pinger = nullptr;
    HidWatch* watch = nullptr;        // null: no hot-plug
};

class DeviceLink : private FirmwareLinkOps {
public:
    DeviceLink(const LinkEnvironment& env, CKTV_Data& model);
    ~DeviceLink() override;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Starts reporting HID arrivals and removals (once; the initial update).
    void RegisterHidNotification();
    // Ends the worker (the view's shut-down), the reachability thread and the network link.
    void Shutdown();

    CKTV_Data& model;
    CKTVCommand command;
    ParameterTransfers transfers{command, model};
    KtvTransferPeer peer;
    TransferWorker worker{peer};
    HidDevices devices;
    HidLink usb{devices, command, model, transfers, worker};
    FirmwareUpdate firmware{*this};
    CNet_Socket net;
    ConnectionManager conn{command, model, worker, transfers, net, usb};

private:
    bool OpenFirstHidDevice() override;
    bool DeleteUsbPathValue() override;
    bool ReopenHidDevice() override;
    bool IsNetReachable() override;
    bool NetConnect() override;
    void ClearSendQueue() override;
    bool StartTransfer() override;
    void ShowLinkFailure() override;
    void SetViewProgressRange(int upper) override;
    bool DialogOpen() override;
    void CloseUnusedLink(int linkType) override;

    HidWatch* watch_ = nullptr;
    bool shutDown_ = false;
};
