#pragma once
// What the network link asks of the operating system besides the socket: the list of the PC's
// network adapters (address and mask) and one echo request to the device. Implemented over
// getifaddrs and the system ping (platform), faked in tests.
#include <stop_token>
#include <string>
#include <vector>

struct NetAdapter {
    std::string address;  // dotted IPv4, empty when the adapter has none
    std::string mask;     // dotted IPv4 mask
};

class AdapterSource {
public:
    virtual ~AdapterSource() = default;
    // The adapters in the system's order; false when the list cannot be read.
    virtual bool ListAdapters(std::vector<NetAdapter>& adapters) = 0;
};

class Pinger {
public:
    virtual ~Pinger() = default;
    // One echo request to address; true when a reply came within timeoutMs (link milliseconds).
    // A pinger that cannot run, or does not finish in time, answers false. So does a ping whose
    // cut is requested, at once, whether before it began or while it waits: the cut is its
    // caller's own (the transfer worker being stopped); other pings under way go on.
    virtual bool Ping(const std::string& address, int timeoutMs, std::stop_token cut) = 0;
    // The program is ending: a ping under way answers false at once, and so does every later one.
    virtual void Abort() {}
};
