/*
 * Fills the list with one dotted address and mask for each IPv4 interface that is up, taken from
 * getifaddrs. Dotted gives an empty string for a null or non-IPv4 address or a failed conversion.
 */
#include "platform/os/adapter_list.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {
std::string Dotted(const sockaddr* address)
{
    if (!address || address->sa_family != AF_INET) return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return {};
    return text;
}
}  // namespace

bool SystemAdapterSource::ListAdapters(std::vector<NetAdapter>& adapters)
{
    adapters.clear();
    ifaddrs* list = nullptr;
    // On failure the vector is left empty; the interface list is freed only after a successful
    // getifaddrs.
    if (getifaddrs(&list) != 0) return false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!(entry->ifa_flags & IFF_UP)) continue;
        NetAdapter adapter;
        adapter.address = Dotted(entry->ifa_addr);
        adapter.mask = Dotted(entry->ifa_netmask);
        adapters.push_back(std::move(adapter));
    }
    freeifaddrs(list);
    return true;
}
