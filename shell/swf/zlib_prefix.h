// Inflates a zlib stream only as far as a caller needs: the output grows in steps as data
// arrives, up to a limit, so a header that claims a huge size never makes us allocate it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumox::swf {

enum class InflateEnd {
    StreamEnd,  // the stream ended properly
    Limit,      // the limit was reached first; more data may follow
    InputEnded, // the input stopped before the stream ended (a truncated file)
    Corrupt,    // the stream is not valid zlib data
};

struct InflatedPrefix {
    std::vector<std::uint8_t> bytes;
    InflateEnd end = InflateEnd::Corrupt;
};

InflatedPrefix InflatePrefix(std::span<const std::uint8_t> input, std::size_t limit);

} // namespace lumox::swf
