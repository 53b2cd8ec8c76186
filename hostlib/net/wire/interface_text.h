// How an interface row of the MIB-II interface table reads as text: its type by name and its
// physical address as upper-case hexadecimal pairs joined by '-'.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumox::net {

// 1 "other", 6 "ethernet", 9 "token ring", 15 "fddi", 23 "ppp", 24 "loopback", 28 "slip"; any
// other type the empty text.
std::string_view InterfaceTypeName(std::int64_t type);

std::string PhysicalAddressText(std::span<const std::uint8_t> address);

} // namespace lumox::net
