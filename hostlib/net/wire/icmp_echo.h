// ICMP echo packets as the raw-socket ping sends and reads them: the 44-byte request (8-byte
// header, the 4-byte send tick, 32 data bytes), the Internet checksum (RFC 1071), and the reading
// of a received datagram, which starts with the IP header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumox::net {

constexpr std::size_t kEchoDataBytes = 32;
constexpr std::size_t kEchoRequestBytes = 8 + 4 + kEchoDataBytes;

// The one's-complement sum of 16-bit big-endian words (an odd last byte padded with zero),
// complemented: the value a header's checksum field holds.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes);

// Type 8, code 0, the identifier and sequence, the tick (little-endian, as the sender's clock
// reads it), data bytes 0x20..0x3F, and the checksum over all 44 bytes.
std::array<std::uint8_t, kEchoRequestBytes> BuildEchoRequest(std::uint16_t identifier, std::uint16_t sequence,
                                                             std::uint32_t tick);

struct EchoReply {
    std::uint16_t sequence;
    std::uint8_t ttl;
    std::uint32_t tick;          // the tick the request carried
    std::size_t dataBytes;       // bytes after the header and the tick
};

// The echo reply (type 0) with this identifier that a datagram holds; none for anything else: a
// packet shorter than its headers, an IP header length below 20 or past the packet, another type
// (the sender's own request among them) or another identifier.
std::optional<EchoReply> ReadEchoReply(std::span<const std::uint8_t> datagram, std::uint16_t identifier);

} // namespace lumox::net
