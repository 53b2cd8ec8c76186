// A window mask file of the temporary folder: u32 n, then n bytes of region data (a 32-byte
// header of type rectangles, then the rectangles). The file comes from the user's temporary
// folder, so every length is checked before the system is given the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace lumox::mainframe {

constexpr std::uint32_t kRegionHeaderSize = 32;
constexpr std::uint32_t kRegionTypeRectangles = 1;
constexpr std::uint32_t kRegionRectSize = 16;

// The region data (header and rectangles) inside the file's bytes, or none when the file is
// too short, the header is not a rectangle header, or the rectangles do not fit in n.
std::optional<std::span<const std::uint8_t>> maskRegionData(std::span<const std::uint8_t> file);

} // namespace lumox::mainframe
