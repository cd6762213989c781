#pragma once
// The PC's IPv4 network adapters with their masks, from getifaddrs, in the system's order
// (the loopback interface included, so a device simulated on 127.0.0.1 lies in a local subnet).
#include "link/net_probe.h"

class SystemAdapterSource : public AdapterSource {
public:
    bool ListAdapters(std::vector<NetAdapter>& adapters) override;
};
