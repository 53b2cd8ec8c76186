#include "hostlib/net/inet/host_address.h"

#include <cstring>

namespace lumox {

std::optional<in_addr> ResolveIPv4(const std::string& host) {
    if (host.empty()) return std::nullopt;
    in_addr address{};
    address.s_addr = inet_addr(host.c_str());
    if (address.s_addr != INADDR_NONE || host == "255.255.255.255") return address;
    const hostent* entry = gethostbyname(host.c_str());
    if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_addr_list == nullptr ||
        entry->h_addr_list[0] == nullptr)
        return std::nullopt;
    std::memcpy(&address, entry->h_addr_list[0], sizeof address);
    return address;
}

} // namespace lumox
