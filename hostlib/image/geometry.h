// Geometric filters. Images of 1 and 4 bits are first expanded to 8 bits (with their palette) by
// mirror, the rotations, zoom and crop; flip keeps every format (it only reorders rows). Each
// returns false, leaving the image as it was, when it cannot be done.
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>

namespace lumox::image {

// Left–right.
bool Mirror(DibImage& image);
// Top–bottom.
bool Flip(DibImage& image);
// A quarter turn clockwise (rotate90) or anticlockwise (rotate270).
bool RotateClockwise(DibImage& image);
bool RotateAnticlockwise(DibImage& image);

// Nearest-neighbour resize: target pixel (x, y) takes source pixel (x × w / W, y × h / H),
// truncated and limited to the last row and column. False for a size below 1 or above the pixel
// limit.
bool Zoom(DibImage& image, std::int64_t width, std::int64_t height);

// Keeps the rectangle at (x, y) from the top-left corner; negative x or y count as 0, the width
// and height must be greater than 1 and are cut to the image. False when (x, y) is outside.
bool Crop(DibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);

} // namespace lumox::image
