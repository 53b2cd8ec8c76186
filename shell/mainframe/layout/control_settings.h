// Small settings-to-control translations: the scale mode and the background colour.
#pragma once

#include <cstdint>
#include <optional>

namespace lumox::mainframe {

// scaleMode 0x1 show all, 0x2 no border, 0x100 exact fit, 0x10 no scale; other values: none.
std::optional<int> controlScaleMode(std::uint32_t scaleMode);

// A stored Windows colour 0x00BBGGRR as the control's 0x00RRGGBB (and back).
constexpr std::uint32_t exchangeRedAndBlue(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace lumox::mainframe
