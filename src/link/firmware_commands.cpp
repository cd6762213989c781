#include "link/firmware_commands.h"

#include "link/connection.h"
#include "link/firmware_update.h"
#include "link/hid_devices.h"
#include "link/ktv_command.h"
#include "link/link_state.h"
#include "link/net_socket.h"
#include "link/parameter_transfers.h"
#include "link/transfer_worker.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "protocol/view_port.h"

FirmwareCommands::FirmwareCommands(Parts parts) : parts_(parts) {}

FirmwareCommands::~FirmwareCommands() { ForgetNetFirmwareUpdate(); }

bool FirmwareCommands::ChooseFirmwareFile() { return chooser_ && chooser_(); }

bool FirmwareCommands::ParseFirmwareFile() { return parts_.update.ParseFirmwareFile(FirmwareFilePath.Get()); }

void FirmwareCommands::CloseOpenLink()
{
    if (!DeviceConnected) return;
    parts_.worker.StopTransfer(StopMode::Full);
    parts_.connection.CloseByLinkType();
}

void FirmwareCommands::PrepareFirmwareUpdate()
{
    // The update opens the link anew at once: a link still in its disconnect pause closes now.
    parts_.connection.FinishDisconnect();
    CloseOpenLink();
}

std::vector<std::string> FirmwareCommands::FreeDevices() { return parts_.devices.FreeDevices(); }

bool FirmwareCommands::IsNetReachable() { return parts_.net.IsReachable(); }

bool FirmwareCommands::StartUsbFirmwareUpdate(const std::string& path)
{
    if (!parts_.devices.IsAmplifierPath(path) || !parts_.devices.OpenFreePath(path)) return false;
    parts_.command.ClearSendQueue();
    FirmwareMode = 1;
    StartTransfer();
    return true;
}

bool FirmwareCommands::StartNetFirmwareUpdate(std::function<void(bool started)> started)
{
    CNet_Socket& net = parts_.net;
    return parts_.connection.StartNetConnect(
        [&net] { return net.IsReachable() && net.Connect(); },
        [this, started = std::move(started)](bool opened) {
            if (opened) {
                parts_.command.ClearSendQueue();
                FirmwareMode = 1;
                NetLinkUp = 1;
                StartTransfer();
            }
            if (started) started(opened);
        },
        netStart_);
}

// A retry attempt left running by a dialog that has gone counts too: it may still open the link.
bool FirmwareCommands::NetConnectPending()
{
    return parts_.connection.NetConnectPending() || parts_.update.RetryAttemptsRunning() > 0;
}

void FirmwareCommands::ForgetNetFirmwareUpdate() { parts_.connection.ForgetNetConnect(netStart_); }

void FirmwareCommands::SetDialogOpen(bool open)
{
    dialogOpen_ = open;
    // The dialog's start set the link type of the link it was to open; when no update ran over it,
    // nothing else gives it back, and LINK and the automatic connect would refuse for good. The
    // dialog has told its retry attempts to stop before it goes; one still at work keeps every
    // road of the view shut until it ends (ConnectionManager::OpeningRefused).
    if (!open) parts_.connection.GiveBackLinkType();
}

FirmwareDialogHost::RetryAttempt FirmwareCommands::FirmwareRetryAttempt()
{
    FirmwareUpdate& update = parts_.update;
    return [&update](bool retry, const std::atomic<bool>& cancel) { return update.RetryFirmwareConnect(retry, &cancel); };
}

void FirmwareCommands::AbortFirmwareUpdate()
{
    CloseOpenLink();
    FirmwareMode = 0;
    MainViewPort().ShowNotice(LanguageFlag == 0 ? std::string("The firmware update failed!") : UiText("固件更新失败!"),
                              2001);
}

int FirmwareCommands::FirmwareStepTotal() { return static_cast<int>(parts_.update.FirmwareStepTotal()); }

void FirmwareCommands::ScaleProgress() { parts_.update.ScaleProgress(); }

std::vector<SerialPortEntry> FirmwareCommands::SerialPorts()
{
    std::vector<SerialPortEntry> list;
    if (!parts_.serialPorts) return list;
    std::string error;
    if (SerialPortScan(list, false, *parts_.serialPorts, error) < 0) list.clear();
    return list;
}

void FirmwareCommands::StartTransfer()
{
    DeviceConnected = 1;
    parts_.worker.StartTransfer();
}
