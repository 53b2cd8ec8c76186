// Windows icon files: a directory of entries, each a DIB (colour bits and an AND mask) or a PNG.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// The entry of the asked size (width × height; 16 × 16 when they are 0): that size, else the
// nearest larger, else the largest, the deepest of equal sizes. The result is 24 bits: pixels
// the AND mask clears, and a 32-bit entry's alpha, are composed over the background. None for a
// damaged file: entries or masks past the file, a damaged DIB or PNG, a picture above the limit.
std::optional<DibImage> DecodeIco(std::span<const std::uint8_t> file, std::int64_t width, std::int64_t height,
                                  ColourRef background, Warnings& warnings);

} // namespace lumox::image
