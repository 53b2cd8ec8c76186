// GIF files (87a and 89a) through the family's own LZW decoder.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// Frame `frame` (0 first, counting the image descriptors that carry data) as a viewer shows it:
// on the logical screen, over the earlier frames as their disposal methods left them (none and
// "leave" keep a frame, "background" clears its rectangle to transparent, "previous" restores
// what was under it), with transparency composed over the background. The result is 8 bits
// with the colour table when the frames drawn used one table and every final colour is in it,
// 24 bits otherwise. None for a damaged file: an LZW code past its table, a frame outside the
// logical screen, an index past its table, a frame that does not exist, a screen above the limit,
// or frames up to the one asked whose areas together pass the pixel limit.
std::optional<DibImage> DecodeGif(std::span<const std::uint8_t> file, std::int64_t frame, ColourRef background);

// The number of image descriptors that carry data; 0 for a file that is no GIF.
std::int64_t GifFrameCount(std::span<const std::uint8_t> file);

} // namespace lumox::image
