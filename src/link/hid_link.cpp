#include "link/hid_link.h"

#include "link/hid_devices.h"
#include "link/ktv_command.h"
#include "link/link_close.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/parameter_transfers.h"
#include "link/transfer_worker.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "protocol/hid_messages.h"
#include "protocol/view_port.h"

namespace {
constexpr const char* FirmwareFailedEn = "The firmware update failed";
constexpr const char* FirmwareFailedCn = "固件更新失败";
// The exchange codes after which the device leaves the bus on purpose: the restart into its
// update mode, and the connect burst.
constexpr int RestartCode = 0x36;
constexpr int BurstCode = 0xFF;

std::string Localised(const char* english, const char* chinese)
{
    return LanguageFlag == 0 ? std::string(english) : UiText(chinese);
}
}  // namespace

HidLink::HidLink(HidDevices& devices, CKTVCommand& command, CKTV_Data& model, ParameterTransfers& transfers,
                 TransferWorker& worker)
    : devices_(devices), command_(command), model_(model), transfers_(transfers), worker_(worker)
{
}

HidLink::~HidLink()
{
    if (watch_) watch_->Stop();
}

// ---- Start-up -----------------------------------------------------------------------------------

bool HidLink::RegisterHidNotification(HidWatch& watch)
{
    if (watch_) return true;
    const bool started = watch.Start([this](HidChange change, const std::string& path) {
        {
            std::lock_guard lock(changesMutex_);
            changes_.emplace_back(change, path);
        }
        MainViewPort().PostToView(WM_HID_DEVICE_CHANGE, 0, 0);
    });
    if (started) watch_ = &watch;
    return started;
}

void HidLink::EnsureUsbRegistryKey() { devices_.EnsureUsbRegistryKey(); }

bool HidLink::StartupConnect()
{
    if (OpeningRefused() || !devices_.OpenFirstHidDevice()) return false;
    StartUsbLink();
    return true;
}

// ---- Connection management ----------------------------------------------------------------------

std::vector<std::string> HidLink::FreeDevices() { return devices_.FreeDevices(); }

bool HidLink::ConnectUsbDevice(const std::string& path)
{
    if (!devices_.OpenFreePath(path)) return false;
    LinkType = LinkUsb;
    StartUsbLink();
    return true;
}

bool HidLink::OpenFirstHidDevice() { return devices_.OpenFirstHidDevice(); }

void HidLink::StartUsbLink()
{
    command_.ClearSendQueue();
    model_.SetAllDirty(0);
    transfers_.ResetCounter();
    DeviceConnected = 1;
    {
        std::lock_guard lock(SendLock);
        transfers_.QueueStartupReads(0);
    }
    devices_.ZeroInputReport();
    ShowLinkState(true);
    worker_.StartTransfer();
}

void HidLink::CloseUsbLink()
{
    devices_.CloseDevice();
    // The change scan's pending system-item requests.
    StateFlags[StateRequestLevelRow] = 0;
    StateFlags[StateRequestInputRow] = 0;
    StateFlags[StateRequestOptionRow] = 0;
    // ConnectionTarget keeps its path, so that the next choice prefers the same device.
    devices_.DeleteUsbPathValue();
    FinishLinkClose(model_);
}

void HidLink::ShowLinkState(bool connected) { ShowConnectedLook(connected); }

bool HidLink::DeleteUsbPathValue() { return devices_.DeleteUsbPathValue(); }

// ---- Device changes -----------------------------------------------------------------------------

void HidLink::OnHidDeviceChangeMessage()
{
    for (;;) {
        std::pair<HidChange, std::string> change;
        {
            std::lock_guard lock(changesMutex_);
            if (changes_.empty()) return;
            change = std::move(changes_.front());
            changes_.pop_front();
        }
        OnDeviceChange(change.first, change.second);
    }
}

bool HidLink::OnDeviceChange(HidChange change, const std::string& path)
{
    if (change == HidChange::Arrival)
        OnArrival(path);
    else
        OnRemoval(path);
    return true;
}

void HidLink::OnArrival(const std::string& path)
{
    if (LinkType != LinkNone || DeviceConnected || UpdateReconnectActive || OpeningRefused()) return;
    // Only the amplifier is taken: any other HID device (a keyboard, a mouse) would otherwise be
    // opened exclusively, marked and sent protocol reports.
    if (!devices_.IsAmplifierPath(path)) return;
    ConnectUsbDevice(path);
}

void HidLink::OnRemoval(const std::string& path)
{
    // Device paths are case-sensitive here.
    if (path != devices_.Target() || LinkType != LinkUsb) {
        devices_.EnumerateHidDevices();
        return;
    }
    if (!TransferOn || !DeviceConnected) return;
    // The firmware code keeps its last exchange code after the update, so the planned departures
    // count only while an update runs; otherwise a later unplug would leave a dead link open.
    const int lastCode = FirmwareMode ? LastIapCommand.load() : 0;
    if (lastCode == RestartCode) {
        // The device restarts into its update mode; the firmware steps reopen it.
        TransferOn = 0;
        return;
    }
    if (lastCode == BurstCode) return;

    TransferOn = 0;
    worker_.StopTransfer(StopMode::Full);
    CloseUsbLink();
    if (FirmwareMode) {
        const std::string text = Localised(FirmwareFailedEn, FirmwareFailedCn);
        MainViewPort().ShowNotice(text, 2001);
        CurrentLinkHost().SetFirmwareStatus(text);
    }
    transfers_.ShowUsbFailure();
    devices_.DeleteUsbPathValue();
    devices_.EnumerateHidDevices();
    FirmwareMode = 0;
    devices_.SetTarget("");
}

bool HidLink::OnCloseUsbHandles()
{
    devices_.CloseDevice();
    if (!devices_.OpenFirstHidDevice()) return false;
    return worker_.StartTransfer();
}
