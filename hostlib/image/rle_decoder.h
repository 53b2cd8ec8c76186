// Run-length encoded DIB pixels (BI_RLE8 and BI_RLE4) into the rows of an 8- or 4-bit image.
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>
#include <span>

namespace lumox::image {

// Decodes `data` into `image` (8 bits for RLE8, 4 for RLE4, already allocated and zeroed), from
// its bottom row up. False when a run, an absolute block or a move leaves its row or the image,
// an index is past the palette, or the data ends before the end-of-bitmap code. Pixels no code
// reaches stay index 0.
bool DecodeRle(std::span<const std::uint8_t> data, unsigned bitsPerPixel, DibImage& image);

} // namespace lumox::image
