// The two pixel computations of transparent drawing, on rows of 32-bit pixels 0xAARRGGBB drawn
// once on black and once on white: the per-pixel alpha, and the runs of visible pixels that
// make the window region where per-pixel alpha is not available.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumox::mainframe {

// The alpha of a pixel from its blue byte on black and on white.
constexpr std::uint8_t alphaFromBlue(std::uint8_t onBlack, std::uint8_t onWhite) {
    int v = onBlack - onWhite + 255;
    if (v < 0) v = onBlack - onWhite + 510;
    if (v > 255) v -= 255;
    return static_cast<std::uint8_t>(v);
}

// Writes each pixel's alpha into the alpha byte of the rendering on black (which then holds
// the premultiplied colour the layered window shows). Both spans have the same length.
void applyAlpha(std::span<std::uint32_t> onBlack, std::span<const std::uint32_t> onWhite);

struct RunRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RunRect&) const = default;
};

constexpr std::size_t kRunBlock = 256;

// Row by row (top-down, `width` pixels a row), each run of pixels that are not both pure black
// on black and pure white on white becomes a one-pixel-high rectangle. `runs` is cleared and
// its capacity grows in blocks of kRunBlock rectangles, so it can be kept between paints.
void visibleRuns(std::span<const std::uint32_t> onBlack, std::span<const std::uint32_t> onWhite,
                 int width, int height, std::vector<RunRect>& runs);

} // namespace lumox::mainframe
