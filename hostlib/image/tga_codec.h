// Targa files: types 1, 2 and 3 and their run-length forms 9, 10 and 11.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// Colour-mapped images become 8 bits with their map; true-colour (15, 16, 24, 32 bits) and grey
// ones 24 bits. Both origins (and right-to-left rows) are read. When the descriptor declares
// alpha bits, alpha (32 bits, or the top bit at 16) is composed over the background. None for a
// damaged file: a run past its row, an index past the map, data past the file, a picture above
// the pixel limit.
std::optional<DibImage> DecodeTga(std::span<const std::uint8_t> file, ColourRef background);

} // namespace lumox::image
