/*
 * Defines the link's program-wide state and the resets that put it back to its start-up values.
 * The flags are atomics that several threads read and write. ResetLinkState clears every one of
 * them, the network receive buffer, the address and port, and the device lists, and it also resets
 * the reply status, record state and counter rate kept in other link files.
 */
#include "link/link_state.h"

#include "link/firmware_record_state.h"
#include "link/performance_counter.h"
#include "link/reply_status.h"
#include "link/serial_link.h"

std::atomic<int> LinkType{LinkNone};
std::atomic<int> TransferOn{0};
std::atomic<int> NetLinkUp{0};
std::atomic<int> FirmwareMode{0};
std::atomic<int> EmptyReplySeen{0};
std::atomic<int> UpdateExitPending{0};
std::atomic<int> PostUpdatePause{0};
std::atomic<int> UpdateReconnectActive{0};
std::atomic<int> LastIapCommand{0};
std::atomic<int> TransferBusy{0};
std::atomic<int> DeviceConnected{0};
std::atomic<int> SettingsFailureTold{0};
std::array<std::uint8_t, NetReceiveBufferSize> NetReceiveBuffer{};
SharedText DeviceIpAddress{DefaultDeviceIpAddress};
std::atomic<int> DevicePort{DefaultDevicePort};
SharedText ConnectionTarget;
SharedText FirmwareFilePath;
std::vector<std::string> DeviceListA;
std::vector<std::string> DeviceListB;
std::array<std::atomic<int>, 3> UsbLinkFlags{};
std::array<std::atomic<int>, 2> NetLinkSpareFlags{};

void ResetUsbLinkFlags()
{
    for (auto& f : UsbLinkFlags) f.store(0);
}

void ResetNetLinkFlags()
{
    NetLinkUp.store(0);
    for (auto& f : NetLinkSpareFlags) f.store(0);
}

void ResetAllLinkFlags()
{
    ResetUsbLinkFlags();
    ResetNetLinkFlags();
}

void ResetLinkState()
{
    LinkType = LinkNone;
    TransferOn = 0;
    NetLinkUp = 0;
    FirmwareMode = 0;
    EmptyReplySeen = 0;
    UpdateExitPending = 0;
    PostUpdatePause = 0;
    UpdateReconnectActive = 0;
    LastIapCommand = 0;
    TransferBusy = 0;
    DeviceConnected = 0;
    SettingsFailureTold = 0;
    NetReceiveBuffer.fill(0);
    ResetAllLinkFlags();
    DeviceIpAddress = DefaultDeviceIpAddress;
    DevicePort = DefaultDevicePort;
    ConnectionTarget = "";
    FirmwareFilePath = "";
    // The device lists are plain vectors, not atomics, so this reset belongs on the UI thread, the
    // only thread the header lets touch them.
    DeviceListA.clear();
    DeviceListB.clear();
    ClearReplyStatus();
    ResetHexRecordState();
    // Puts the delay log's counter rate back to its start-up value, along with the COM port name
    // it remembers.
    CounterFrequency = 1000000000;
    RememberedComPort = NoComPortName;
}
