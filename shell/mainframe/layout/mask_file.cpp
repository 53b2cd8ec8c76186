/*
 * Checks a mask file from the outside in: length prefix, header, then rectangle count. The result
 * is a view into the caller's bytes, which must outlive it.
 */
#include "shell/mainframe/layout/mask_file.h"

namespace lumox::mainframe {
namespace {

// Little-endian; the caller ensures that four bytes exist at offset.
std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
           std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

} // namespace

std::optional<std::span<const std::uint8_t>> maskRegionData(std::span<const std::uint8_t> file) {
    if (file.size() < 4) return std::nullopt;
    const std::uint32_t n = u32At(file, 0);
    // Subtracting from the file size avoids the overflow that n + 4 could have.
    if (n < kRegionHeaderSize || n > file.size() - 4) return std::nullopt;
    const auto data = file.subspan(4, n);
    // RGNDATAHEADER: dwSize, iType, nCount, nRgnSize, rcBound.
    if (u32At(data, 0) != kRegionHeaderSize || u32At(data, 4) != kRegionTypeRectangles)
        return std::nullopt;
    // 64-bit, because a count of 0x10000000 times 16 would wrap to 0 in 32 bits and pass. With n =
    // 64, at most two rectangles fit.
    const std::uint64_t count = u32At(data, 8);
    if (count * kRegionRectSize + kRegionHeaderSize > n) return std::nullopt;
    return data;
}

} // namespace lumox::mainframe
