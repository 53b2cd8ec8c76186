/*
 * Compares a rendering on black with one on white to find how much of each pixel shows. applyAlpha
 * turns the difference into an alpha byte in place, while visibleRuns reduces the same pair to
 * rectangles. The two functions share no state.
 */
#include "shell/mainframe/layout/transparency.h"

namespace lumox::mainframe {
namespace {

constexpr std::uint32_t kColour = 0x00FFFFFF;

// The top byte is masked off, so whatever the renderings hold in their alpha bytes does not affect
// the result.
bool transparentPixel(std::uint32_t onBlack, std::uint32_t onWhite) {
    return (onBlack & kColour) == 0 && (onWhite & kColour) == kColour;
}

void append(std::vector<RunRect>& runs, const RunRect& run) {
    if (runs.size() == runs.capacity()) runs.reserve(runs.capacity() + kRunBlock);
    runs.push_back(run);
}

} // namespace

void applyAlpha(std::span<std::uint32_t> onBlack, std::span<const std::uint32_t> onWhite) {
    const std::size_t count = onBlack.size() < onWhite.size() ? onBlack.size() : onWhite.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Blue 0 on black and 255 on white gives alpha 0; equal values give 255; 128 against 255
        // gives 128.
        const auto alpha = alphaFromBlue(onBlack[i] & 0xFF, onWhite[i] & 0xFF);
        onBlack[i] = (onBlack[i] & kColour) | (std::uint32_t{alpha} << 24);
    }
}

void visibleRuns(std::span<const std::uint32_t> onBlack, std::span<const std::uint32_t> onWhite,
                 int width, int height, std::vector<RunRect>& runs) {
    runs.clear();
    if (width <= 0 || height <= 0) return;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (onBlack.size() < needed || onWhite.size() < needed) return;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int x = 0;
        while (x < width) {
            while (x < width && transparentPixel(onBlack[row + x], onWhite[row + x])) ++x;
            if (x == width) break;
            const int start = x;
            while (x < width && !transparentPixel(onBlack[row + x], onWhite[row + x])) ++x;
            // Right and bottom are exclusive: visible pixels 3 to 5 of row 2 become {3, 2, 6, 3}.
            append(runs, {start, y, x, y + 1});
        }
    }
}

} // namespace lumox::mainframe
