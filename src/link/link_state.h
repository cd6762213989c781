#pragma once
// The link's program-wide state, shared by the UI thread, the transfer worker, the reachability
// thread and the firmware reconnect thread. Every flag is an atomic word.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "model/shared_text.h"

// Which link is open: LinkNone, LinkUsb (HID), LinkNetwork (TCP), LinkSerial (nothing selects it).
enum LinkKind : int { LinkNone = 0, LinkUsb = 1, LinkNetwork = 2, LinkSerial = 3 };
extern std::atomic<int> LinkType;

// USB steps of the worker run only while set; set by the transfer start and by opening the HID
// device, cleared by a full stop and by a failed firmware read.
extern std::atomic<int> TransferOn;
// The TCP link is up; the worker runs its network steps only while it is set.
extern std::atomic<int> NetLinkUp;
// A firmware update runs: a worker start runs firmware steps instead of parameter steps.
extern std::atomic<int> FirmwareMode;
// A data reply without payload arrived: parameter steps stop until the next start.
extern std::atomic<int> EmptyReplySeen;
// The firmware dialog abandons an update: parameter steps stop, firmware steps end.
extern std::atomic<int> UpdateExitPending;
// A firmware update ended successfully: firmware steps stop; the next reachable ping waits 5 s.
extern std::atomic<int> PostUpdatePause;
// The firmware reconnect thread is retrying (HID arrivals are left to it).
extern std::atomic<int> UpdateReconnectActive;
// The firmware exchange code last sent (0xFF during the connect burst).
extern std::atomic<int> LastIapCommand;
// A counted block transfer is queued and not finished.
extern std::atomic<int> TransferBusy;
// The view's connected flag: a link is open and the worker carries its traffic.
extern std::atomic<int> DeviceConnected;
// The user was told that a change of the settings could not be saved (once per run).
extern std::atomic<int> SettingsFailureTold;

// The device's network address. The defaults are the device's WIFI module; tests point both at
// the simulated device on loopback before anything connects.
inline constexpr const char* DefaultDeviceIpAddress = "10.10.100.254";
constexpr int DefaultDevicePort = 8899;
extern SharedText DeviceIpAddress;
extern std::atomic<int> DevicePort;

// Path of the HID device opened last.
extern SharedText ConnectionTarget;
// The chosen firmware file.
extern SharedText FirmwareFilePath;

// HID device paths: all matching devices, and those no other running copy holds (in the order of
// the device menu entries "USB1", "USB2", ...). Touched on the UI thread only.
extern std::vector<std::string> DeviceListA;
extern std::vector<std::string> DeviceListB;

// Link-state ints: three USB-link ints and two further TCP-link ints that the resets clear and
// nothing reads.
extern std::array<std::atomic<int>, 3> UsbLinkFlags;
extern std::array<std::atomic<int>, 2> NetLinkSpareFlags;
void ResetUsbLinkFlags();
// Clears NetLinkUp and the two spare TCP-link ints.
void ResetNetLinkFlags();
// Zeroes the six link-state ints (the USB-link and TCP-link flags, NetLinkUp among them). Start-up
// runs it with the default image (model/default_image.h), which as a model step cannot reach the link.
void ResetAllLinkFlags();

// Target of every network receive; the reply assembler's network feed copies the bytes out.
constexpr std::size_t NetReceiveBufferSize = 400;
extern std::array<std::uint8_t, NetReceiveBufferSize> NetReceiveBuffer;

// Puts every value above back to its start-up value, the reply status, the firmware record
// state and the delay log's counter rate as well.
void ResetLinkState();
