#pragma once
// The view's firmware operations over the real link: they serve the firmware dialog
// (FirmwareDialogHost) and the update itself (FirmwareLinkOps), and own the update. The view
// supplies the parts of the link and the two things only it can do: the file dialog and its own
// progress bar.
#include <atomic>
#include <functional>

#include "link/firmware_host.h"
#include "link/firmware_update.h"

class CKTVCommand;
class CNet_Socket;
class ConnectionManager;
class HidDevices;
class ParameterTransfers;
class SerialScanPlatform;
class TransferWorker;

class FirmwareCommands : public FirmwareLinkOps, public FirmwareDialogHost {
public:
    struct Parts {
        CKTVCommand& command;
        TransferWorker& worker;
        HidDevices& devices;
        CNet_Socket& net;
        ConnectionManager& connection;
        ParameterTransfers& transfers;
        SerialScanPlatform* serialPorts = nullptr;  // null: no ports listed
    };
    explicit FirmwareCommands(Parts parts);

    FirmwareUpdate& Update() { return update_; }
    void SetFileChooser(std::function<bool()> chooser) { chooser_ = std::move(chooser); }
    void SetViewProgressHandler(std::function<void(int)> range) { viewRange_ = std::move(range); }

    // FirmwareDialogHost
    bool ChooseFirmwareFile() override;
    bool ParseFirmwareFile() override;
    void PrepareFirmwareUpdate() override;
    std::vector<std::string> FreeDevices() override;
    bool IsNetReachable() override;
    bool StartUsbFirmwareUpdate(const std::string& path) override;
    bool StartNetFirmwareUpdate() override;
    bool RetryFirmwareConnect(bool retry, const std::atomic<bool>& cancel) override;
    void AbortFirmwareUpdate() override;
    int FirmwareStepTotal() override;
    void ScaleProgress() override;
    std::vector<SerialPortEntry> SerialPorts() override;
    void SetDialogOpen(bool open) override { dialogOpen_ = open; }

    // FirmwareLinkOps
    bool OpenFirstHidDevice() override;
    bool DeleteUsbPathValue() override;
    bool ReopenHidDevice() override;
    bool NetConnect() override;
    void ClearSendQueue() override;
    // The view's transfer start: connected, then the worker runs.
    bool StartTransfer() override;
    void ShowLinkFailure() override;
    void SetViewProgressRange(int upper) override;
    bool DialogOpen() override { return dialogOpen_; }

private:
    // Stops the worker and closes the link when one is open.
    void CloseOpenLink();

    Parts parts_;
    FirmwareUpdate update_;
    std::function<bool()> chooser_;
    std::function<void(int)> viewRange_;
    std::atomic<bool> dialogOpen_{false};
};
