// DNS messages of the MX look-up: the query it sends and the reading of the reply, which is
// outside input. The reader never reads past the reply, follows compression pointers only
// backwards, refuses names over 255 characters, and sizes nothing from a claimed count: any
// malformation gives no records at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::net {

constexpr std::uint16_t kMxQueryId = 0x4646;
constexpr std::size_t kMaxDnsName = 255;

// The query for the MX records of `domain`: ID 0x4646, recursion desired, one question, QTYPE 15,
// QCLASS 1. None when the domain is empty or a label is empty or longer than 63 bytes (a
// trailing dot is allowed).
std::optional<std::vector<std::uint8_t>> BuildMxQuery(std::string_view domain);

struct MxRecord {
    std::string exchange;     // labels joined with '.'
    std::uint16_t preference;
};

// The MX answers of a reply to that query, in answer order; answers of other types (a CNAME
// ahead of them) are skipped. None when the reply is malformed, is not the reply to it (ID,
// response bit) or reports an error (RCODE).
std::optional<std::vector<MxRecord>> ReadMxReply(std::span<const std::uint8_t> reply);

} // namespace lumox::net
