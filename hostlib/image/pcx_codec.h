// PCX files, versions 0 to 5, run-length encoded.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// 1 bit × 1 plane becomes 1 bit, 1 bit × 2–4 planes 4 bits (the header's 16-colour palette),
// 8 bits × 1 plane 8 bits (the 256-colour palette after 0x0C at the end), 8 bits × 3 planes
// 24 bits. None for a damaged file: a run past its line, a missing palette, data past the file,
// a picture above the pixel limit.
std::optional<DibImage> DecodePcx(std::span<const std::uint8_t> file);

} // namespace lumox::image
