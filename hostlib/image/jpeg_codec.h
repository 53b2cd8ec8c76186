// JPEG through libjpeg.
#pragma once

#include "hostlib/image/image_codec.h"

namespace lumox::image {

// Grey becomes 8 bits with a grey ramp; YCbCr and RGB become 24 bits; CMYK and YCCK (Adobe's
// inverted form too) become 24 bits. A truncated scan gives libjpeg's filled-in picture (with a
// warning). None for a damaged header or one above the pixel limit.
std::optional<DibImage> DecodeJpeg(std::span<const std::uint8_t> file, Warnings& warnings);

// The image at `quality` (libjpeg cuts it to 1..100); palette images are expanded to 24 bits.
std::optional<Bytes> EncodeJpeg(const DibImage& image, std::int64_t quality, Warnings& warnings);

} // namespace lumox::image
