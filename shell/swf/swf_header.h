// The fixed header of a SWF file: signature ("FWS" plain, "CWS" zlib-compressed from byte 8),
// version, stored file length, frame rectangle, frame rate (8.8 fixed point) and frame count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumox::swf {

struct Rect {
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0; // twips (1/20 pixel)
};

struct Header {
    bool compressed = false;
    std::uint8_t version = 0;
    std::uint32_t fileLength = 0;   // as stored; not trusted for anything
    Rect frameTwips;
    std::int32_t widthPixels = 0;   // (xMax - xMin) * 0.05, truncated
    std::int32_t heightPixels = 0;
    std::uint16_t frameRate88 = 0;  // 8.8 fixed point frames per second
    std::uint16_t frameCount = 0;   // as stored
    std::size_t tagsOffset = 0;     // where the first tag starts, counted from file byte 8

    double frameRate() const { return frameRate88 / 256.0; }
};

// The largest header after byte 8: a rectangle of 5 + 4 * 31 bits, then rate and count.
constexpr std::size_t kMaxHeaderBody = 17 + 4;

struct HeaderResult {
    std::optional<Header> header;
    std::string error; // set when header is empty
};

// Reads the header of a whole file or of its first bytes; a CWS file is inflated only as far as
// the header reaches.
HeaderResult ReadHeader(std::span<const std::uint8_t> file);

// The header from the eight plain bytes and the (uncompressed) bytes that follow them.
HeaderResult ParseHeader(std::span<const std::uint8_t> first8, std::span<const std::uint8_t> body);

} // namespace lumox::swf
