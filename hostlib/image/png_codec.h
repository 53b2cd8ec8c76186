// PNG through libpng.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// Every colour type and depth: palette images stay 1, 4 (from 2 too) or 8 bits, grey becomes
// 8 bits with a grey ramp, 16-bit samples are scaled to 8 (rounded), and anything with transparency
// (alpha, tRNS) is composed over the background into 24 bits (a palette's entries are composed
// in place). None for a damaged file or one above the pixel limit.
std::optional<DibImage> DecodePng(std::span<const std::uint8_t> file, ColourRef background, Warnings& warnings);

// A palette image as a palette PNG, a 24-bit image as RGB, at zlib level `level` (cut to 0..9);
// a transparent colour becomes tRNS: that RGB value, or alpha 0 on the palette entries of that
// colour. None when libpng fails.
std::optional<Bytes> EncodePng(const DibImage& image, std::int64_t level, std::optional<ColourRef> transparent,
                               Warnings& warnings);

} // namespace lumox::image
