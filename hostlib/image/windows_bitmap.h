// The few Windows bitmap structures the portable code reads and writes, declared here (the
// portable code never includes <windows.h>): their sizes, compression codes and little-endian
// field access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumox::image {

constexpr std::size_t kBitmapFileHeaderSize = 14;   // BITMAPFILEHEADER
constexpr std::size_t kBitmapCoreHeaderSize = 12;   // BITMAPCOREHEADER
constexpr std::size_t kBitmapInfoHeaderSize = 40;   // BITMAPINFOHEADER
constexpr std::size_t kBitmapV5HeaderSize = 124;    // BITMAPV5HEADER
constexpr std::uint16_t kBitmapFileType = 0x4D42;   // "BM"

enum BitmapCompression : std::uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitfields = 3,
};

inline std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    AppendLe16(out, v & 0xFFFF);
    AppendLe16(out, v >> 16);
}

} // namespace lumox::image
