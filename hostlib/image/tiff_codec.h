// TIFF through libtiff: the pages are the file's directories.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// Page `page` (0 first) through libtiff's RGBA interface, at 24 bits with any alpha composed over
// the background. None for a damaged file, a page it does not have, or one above the pixel limit.
std::optional<DibImage> DecodeTiff(std::span<const std::uint8_t> file, std::int64_t page, ColourRef background,
                                   Warnings& warnings);

// The number of directories; 0 when the file is no readable TIFF.
std::int64_t TiffPageCount(std::span<const std::uint8_t> file, Warnings& warnings);

} // namespace lumox::image
