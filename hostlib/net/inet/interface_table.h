// The machine's network interfaces as the MIB-II agent gives them: the interface table read row
// by row (a get-next walk of ifIndex, then a get of each column for each index, because a walk of
// a column stops at the first empty value), at most two IPv4 addresses with their masks per
// interface from the address table, and the default gateway from the route to 0.0.0.0. Rows of
// the address and route tables whose interface is not in the interface table are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumox {

class MibAgent;

struct NetworkInterface {
    std::int64_t index = 0;
    std::int64_t type = 0;
    std::int64_t speed = 0;
    std::int64_t operStatus = 0;
    std::vector<std::string> addresses;  // dotted, at most two
    std::vector<std::string> masks;      // the matching masks
    std::string gateway;                 // empty without a default route through it
    std::vector<std::uint8_t> physicalAddress;
    std::string description;             // at most 255 characters
};

std::vector<NetworkInterface> ReadInterfaceTable(const MibAgent& agent);

} // namespace lumox
