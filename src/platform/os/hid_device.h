#pragma once
// HID access over hidapi (hidraw): the list of present interfaces with their attributes, an open
// that other copies of the program respect, and report I/O with time-outs.
//
// hidraw lets any number of processes open a device, so the open also takes an exclusive
// advisory hold on the device node (platform/os/node_hold.h); a second copy of the program fails
// to open a device that the first holds, as it must, and can ask whether anybody holds it. Writes
// are synchronous: a report has gone out (or failed) when Write returns, bounded by the kernel's
// own output time-out.
#include <string>

#include "link/hid_backend.h"

class HidapiBackend : public HidBackend {
public:
    HidapiBackend();
    bool Enumerate(std::vector<HidDeviceInfo>& found) override;
    bool QueryAttributes(const std::string& path, HidDeviceInfo& info) override;
    // Null with errno EWOULDBLOCK when the node is held (by whatever process, this one too).
    std::unique_ptr<HidDeviceIo> Open(const std::string& path) override;
    HidHolder WhoHolds(const std::string& path) override;
};

// Who holds the node, by the hold that the open takes, in the link's terms.
HidHolder AskHidHolder(const std::string& node);
