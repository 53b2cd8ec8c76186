#include "hostlib/net/wire/icmp_echo.h"

namespace lumox::net {

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (i < bytes.size()) sum += static_cast<std::uint32_t>(bytes[i] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::array<std::uint8_t, kEchoRequestBytes> BuildEchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                                             std::uint32_t tick) {
    std::array<std::uint8_t, kEchoRequestBytes> packet{};
    packet[0] = 8;  // echo request
    packet[4] = static_cast<std::uint8_t>(identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<std::uint8_t>(tick >> (8 * i));
    for (std::size_t i = 0; i < kEchoDataBytes; ++i) packet[12 + i] = static_cast<std::uint8_t>(0x20 + i);
    const std::uint16_t checksum = InternetChecksum(packet);
    packet[2] = static_cast<std::uint8_t>(checksum >> 8);
    packet[3] = static_cast<std::uint8_t>(checksum);
    return packet;
}

std::optional<EchoReply> ReadEchoReply(std::span<const std::uint8_t> datagram, std::uint16_t identifier) {
    if (datagram.size() < 20 || (datagram[0] >> 4) != 4) return std::nullopt;
    const std::size_t ipHeader = static_cast<std::size_t>(datagram[0] & 0x0F) * 4;
    if (ipHeader < 20 || ipHeader + 8 > datagram.size()) return std::nullopt;
    const std::span<const std::uint8_t> icmp = datagram.subspan(ipHeader);
    if (icmp[0] != 0 || icmp[1] != 0) return std::nullopt;
    if ((icmp[4] << 8 | icmp[5]) != identifier) return std::nullopt;
    EchoReply reply{};
    reply.sequence = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
    reply.ttl = datagram[8];
    if (icmp.size() >= 12) {
        for (int i = 0; i < 4; ++i) reply.tick |= static_cast<std::uint32_t>(icmp[8 + i]) << (8 * i);
        reply.dataBytes = icmp.size() - 12;
    }
    return reply;
}

} // namespace lumox::net
