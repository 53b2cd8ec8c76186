// Script colours are 0xRRGGBB (red in bits 16-23); Windows colour values keep red in the low
// byte. Swapping the red and blue bytes turns either into the other.
#pragma once

#include <cstdint>

namespace lumox::ui {

constexpr std::uint32_t SwapRedAndBlue(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace lumox::ui
