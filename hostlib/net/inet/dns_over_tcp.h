// One DNS exchange over TCP: the query sent with its 2-byte big-endian length prefix, the reply
// read by its own prefix. The whole exchange (connect included) is bounded by one time-out, so a
// peer that accepts and never answers, trickles bytes or closes mid-reply cannot hold it.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumox {

std::optional<std::vector<std::uint8_t>> ExchangeDnsOverTcp(in_addr server, std::uint16_t port,
                                                            std::span<const std::uint8_t> query, unsigned timeoutMs);

} // namespace lumox
