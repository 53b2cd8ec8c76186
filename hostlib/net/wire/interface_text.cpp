#include "hostlib/net/wire/interface_text.h"

namespace lumox::net {

std::string_view InterfaceTypeName(std::int64_t type) {
    switch (type) {
    case 1: return "other";
    case 6: return "ethernet";
    case 9: return "token ring";
    case 15: return "fddi";
    case 23: return "ppp";
    case 24: return "loopback";
    case 28: return "slip";
    default: return "";
    }
}

std::string PhysicalAddressText(std::span<const std::uint8_t> address) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : address) {
        if (!text.empty()) text += '-';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace lumox::net
