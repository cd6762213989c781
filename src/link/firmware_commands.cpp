#include "link/firmware_commands.h"

#include "link/connection.h"
#include "link/hid_devices.h"
#include "link/ktv_command.h"
#include "link/link_state.h"
#include "link/net_socket.h"
#include "link/parameter_transfers.h"
#include "link/transfer_worker.h"
#include "model/globals.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/view_port.h"

FirmwareCommands::FirmwareCommands(Parts parts) : parts_(parts), update_(*this) {}

bool FirmwareCommands::ChooseFirmwareFile() { return chooser_ && chooser_(); }

bool FirmwareCommands::ParseFirmwareFile() { return update_.ParseFirmwareFile(FirmwareFilePath.Get()); }

void FirmwareCommands::CloseOpenLink()
{
    if (!DeviceConnected) return;
    parts_.worker.StopTransfer(StopMode::Full);
    parts_.connection.CloseByLinkType();
}

void FirmwareCommands::PrepareFirmwareUpdate() { CloseOpenLink(); }

std::vector<std::string> FirmwareCommands::FreeDevices() { return parts_.devices.FreeDevices(); }

bool FirmwareCommands::IsNetReachable() { return parts_.net.IsReachable(); }

bool FirmwareCommands::StartUsbFirmwareUpdate(const std::string& path)
{
    if (!parts_.devices.IsAmplifierPath(path) || !parts_.devices.OpenFreePath(path)) return false;
    ClearSendQueue();
    FirmwareMode = 1;
    StartTransfer();
    return true;
}

bool FirmwareCommands::StartNetFirmwareUpdate()
{
    if (!parts_.net.IsReachable() || !parts_.net.Connect()) return false;
    ClearSendQueue();
    FirmwareMode = 1;
    NetLinkUp = 1;
    StartTransfer();
    return true;
}

bool FirmwareCommands::RetryFirmwareConnect(bool retry, const std::atomic<bool>& cancel)
{
    return update_.RetryFirmwareConnect(retry, &cancel);
}

void FirmwareCommands::AbortFirmwareUpdate()
{
    CloseOpenLink();
    FirmwareMode = 0;
    MainViewPort().ShowNotice(LanguageFlag == 0 ? std::string("The firmware update failed!") : UiText("固件更新失败!"),
                              2001);
}

int FirmwareCommands::FirmwareStepTotal() { return static_cast<int>(update_.FirmwareStepTotal()); }

void FirmwareCommands::ScaleProgress() { update_.ScaleProgress(); }

std::vector<SerialPortEntry> FirmwareCommands::SerialPorts()
{
    std::vector<SerialPortEntry> list;
    if (!parts_.serialPorts) return list;
    std::string error;
    if (SerialPortScan(list, false, *parts_.serialPorts, error) < 0) list.clear();
    return list;
}

bool FirmwareCommands::OpenFirstHidDevice() { return parts_.devices.OpenFirstHidDevice(); }
bool FirmwareCommands::DeleteUsbPathValue() { return parts_.devices.DeleteUsbPathValue(); }
bool FirmwareCommands::ReopenHidDevice() { return parts_.devices.ReopenHidDevice(); }
bool FirmwareCommands::NetConnect() { return parts_.net.Connect(); }
void FirmwareCommands::ClearSendQueue() { parts_.command.ClearSendQueue(); }

bool FirmwareCommands::StartTransfer()
{
    DeviceConnected = 1;
    return parts_.worker.StartTransfer();
}

void FirmwareCommands::ShowLinkFailure() { parts_.transfers.ShowLinkFailure(); }

void FirmwareCommands::SetViewProgressRange(int upper)
{
    if (viewRange_) viewRange_(upper);
}
