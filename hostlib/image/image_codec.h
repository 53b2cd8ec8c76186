// What every codec of the image family takes and gives: the load and save settings, and the
// warnings a library reported on the way (the class passes them to the trace).
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumox::image {

using Warnings = std::vector<std::string>;

// A colour as scripts give it: red in the low byte, then green, then blue.
using ColourRef = std::uint32_t;

struct LoadOptions {
    // Transparent pixels are composed over this colour: the model holds no alpha.
    ColourRef background = 0xFFFFFF;
    // The size asked of an icon file, or a metafile's when both are above 0; a TIFF file's page
    // and a GIF file's frame come in `width`.
    std::int64_t width = 0;
    std::int64_t height = 0;
};

struct SaveOptions {
    std::int64_t option = 0;                 // JPEG quality, PNG compression level
    std::optional<ColourRef> transparent;    // PNG: written as tRNS
};

using Bytes = std::vector<std::uint8_t>;

// The component `shift` (0 red, 8 green, 16 blue) of a colour.
inline std::uint8_t ComponentOf(ColourRef colour, int shift) { return static_cast<std::uint8_t>(colour >> shift); }

// c over the background with alpha a (0..255), rounded.
inline std::uint8_t ComposeOver(unsigned c, unsigned a, unsigned background) {
    return static_cast<std::uint8_t>((c * a + background * (255 - a) + 127) / 255);
}

} // namespace lumox::image
