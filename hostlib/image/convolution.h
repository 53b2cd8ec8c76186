// The 3 × 3 convolutions and emboss, on 24-bit images only (false and no change for others).
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>

namespace lumox::image {

// Every pixel off the border becomes the weighted sum of its neighbourhood in the original,
// times the scale, clamped to 0..255 and truncated; the border keeps its pixels.
bool Blur(DibImage& image);       // all weights 1, scale 1/9
bool BlurGauss(DibImage& image);  // 1 2 1 / 2 4 2 / 1 2 1, scale 1/16
bool Sharpen(DibImage& image);    // −1 around 9, scale 1

// In each row every pixel but the last becomes grey v = ((B + G + R) − (B′ + G′ + R′)) / 3 ×
// strength + 128, with the primed values of the next pixel (division towards zero), clamped;
// the last pixel becomes (128, 128, 128).
bool Emboss(DibImage& image, std::int64_t strength);

} // namespace lumox::image
