// Windows bitmap files: a BITMAPFILEHEADER in front of a DIB.
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumox::image {

// The image of a BMP file; none when the file header or the DIB is malformed (ImageFromDib).
std::optional<DibImage> DecodeBmp(std::span<const std::uint8_t> file);

// The image as a BMP file, in its own format (BI_RGB, bottom-up).
std::vector<std::uint8_t> EncodeBmp(const DibImage& image);

} // namespace lumox::image
