#pragma once
// What the USB link needs of the platform's HID access: the list of present HID interfaces with
// their attributes, an exclusive open of one of them, 65-byte report I/O with time-outs, and the
// arrival and removal of interfaces. Implemented over hidapi and libudev (platform) and by fakes
// in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/transport.h"

// One present HID interface.
struct HidDeviceInfo {
    std::string path;  // the name to open it with
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t releaseNumber = 0;  // the device's version number
};

// The amplifier's attributes; all three must match.
constexpr std::uint16_t AmpVendorId = 0x0483;
constexpr std::uint16_t AmpProductId = 0x5750;
constexpr std::uint16_t AmpReleaseNumber = 0x0200;

inline bool IsAmplifier(const HidDeviceInfo& info)
{
    return info.vendorId == AmpVendorId && info.productId == AmpProductId && info.releaseNumber == AmpReleaseNumber;
}

// One opened HID interface; destroying it closes the device.
class HidDeviceIo {
public:
    virtual ~HidDeviceIo() = default;
    // Writes one whole 65-byte report (byte 0 the report id). Ok only when all of it went out;
    // the write is finished when this returns.
    virtual IoStatus Write(const std::uint8_t* report, int timeoutMs) = 0;
    // Reads one input report into report[1..64] (report[0] := 0, unused bytes zeroed). TimedOut
    // when none came within timeoutMs (0: only what already arrived); Interrupted when a signal
    // ended the wait early; Closed or Failed when the device broke.
    virtual IoStatus Read(std::uint8_t* report, int timeoutMs) = 0;
};

// Who holds an interface, as far as the platform can tell.
enum class HidHolder {
    Nobody,   // nobody holds it, or it is not there
    Someone,  // a running copy of the program holds it: this one too counts
    Unknown,  // the platform cannot ask (no access to the interface, no such lock)
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every present HID interface, in the platform's order. False when the enumeration broke off;
    // found then holds what was read so far.
    virtual bool Enumerate(std::vector<HidDeviceInfo>& found) = 0;
    // The attributes of the interface at path; false when it is not present or cannot be queried.
    virtual bool QueryAttributes(const std::string& path, HidDeviceInfo& info) = 0;
    // Opens the interface for reading and writing, kept from every other copy of the program
    // while it is open. Null when it cannot be opened.
    virtual std::unique_ptr<HidDeviceIo> Open(const std::string& path) = 0;
    // Whether some running copy of the program (this one included) has the interface open: a copy
    // that ended, however it ended, holds nothing. Asking never takes the hold, not even for a
    // moment, so that it never makes the open of a copy that opens the interface at the same
    // instant fail. A copy of an earlier version holds the interface with the whole-file lock
    // alone, which this question cannot see: such an interface is answered Nobody, and this
    // copy's open then fails on that lock.
    virtual HidHolder WhoHolds(const std::string& path) = 0;
};

enum class HidChange { Arrival, Removal };

// Arrival and removal of HID interfaces, reported from a thread of the watch's own.
class HidWatch {
public:
    using Callback = std::function<void(HidChange change, const std::string& path)>;
    virtual ~HidWatch() = default;
    // Starts reporting; false when the platform cannot watch. Called once.
    virtual bool Start(Callback callback) = 0;
    // Stops reporting; no callback runs after this returns.
    virtual void Stop() = 0;
};
