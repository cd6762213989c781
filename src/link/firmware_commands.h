#pragma once
// The view's firmware operations over the real link, as the firmware dialog reaches them: the
// file, closing the open link, the devices and the network it can offer, the starts, the retry
// attempts and the forced end. The view supplies the parts of its link and the two things only
// it can do: the file dialog and its message box.
#include <atomic>
#include <cstdint>
#include <functional>

#include "link/firmware_host.h"

class CKTVCommand;
class CNet_Socket;
class ConnectionManager;
class FirmwareUpdate;
class HidDevices;
class ParameterTransfers;
class SerialScanPlatform;
class TransferWorker;

class FirmwareCommands : public FirmwareDialogHost {
public:
    struct Parts {
        FirmwareUpdate& update;
        CKTVCommand& command;
        TransferWorker& worker;
        HidDevices& devices;
        CNet_Socket& net;
        ConnectionManager& connection;
        ParameterTransfers& transfers;
        SerialScanPlatform* serialPorts = nullptr;  // null: no ports listed
    };
    explicit FirmwareCommands(Parts parts);
    ~FirmwareCommands() override;
    FirmwareCommands(const FirmwareCommands&) = delete;
    FirmwareCommands& operator=(const FirmwareCommands&) = delete;

    void SetFileChooser(std::function<bool()> chooser) { chooser_ = std::move(chooser); }
    // The view's message box; without one every question is answered "no".
    using MessageBoxFn = std::function<int(const std::string& text, unsigned style, int code)>;
    void SetMessageBox(MessageBoxFn box) { box_ = std::move(box); }
    bool DialogIsOpen() const { return dialogOpen_; }

    bool ChooseFirmwareFile() override;
    bool ParseFirmwareFile() override;
    void PrepareFirmwareUpdate() override;
    std::vector<std::string> FreeDevices() override;
    bool IsNetReachable() override;
    bool StartUsbFirmwareUpdate(const std::string& path) override;
    bool StartNetFirmwareUpdate(std::function<void(bool started)> started) override;
    bool NetConnectPending() override;
    void ForgetNetFirmwareUpdate() override;
    RetryAttempt FirmwareRetryAttempt() override;
    void AbortFirmwareUpdate() override;
    int FirmwareStepTotal() override;
    void ScaleProgress() override;
    std::vector<SerialPortEntry> SerialPorts() override;
    void SetDialogOpen(bool open) override;
    int MessageBox(const std::string& text, unsigned style, int code) override { return box_ ? box_(text, style, code) : 0; }

private:
    // Stops the worker and closes the link when one is open.
    void CloseOpenLink();
    // The view's transfer start: connected, then the worker runs.
    void StartTransfer();

    Parts parts_;
    std::function<bool()> chooser_;
    MessageBoxFn box_;
    std::atomic<bool> dialogOpen_{false};
    std::intptr_t netStart_ = 0;  // the connect attempt of the last network start
};
