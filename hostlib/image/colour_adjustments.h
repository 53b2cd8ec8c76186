// Colour filters: palette images change their palette entries, 24-bit images their pixels.
// Each returns false, leaving the image as it was, for a format it does not take.
#pragma once

#include "hostlib/image/dib_image.h"

#include <cstdint>

namespace lumox::image {

// Adds the offsets to the non-zero components (a component that is 0 stays 0), clamped to 0..255.
bool AdjustRgb(DibImage& image, std::int64_t red, std::int64_t green, std::int64_t blue);
// Adds the offset to every component, clamped.
bool AdjustBrightness(DibImage& image, std::int64_t offset);
// Scales every component: k = factor × 128 truncated (saturated; NaN counts as 0), c × k / 128.
bool ScaleBrightness(DibImage& image, double factor);
// k = percent × 128 / 100; c becomes (c − 128) × k / 128 + 128, clamped. 100 changes nothing.
bool AdjustContrast(DibImage& image, std::int64_t percent);
// Multiplies the hue by hue% × 128 / 100 / 128 and the saturation by saturation% × 128 / 100 /
// 128 in hue–lightness–saturation space, keeping the lightness. Both 0: nothing to do.
//
// The conversion is the usual HLS one: hue in degrees 0..360 (wrapped after scaling),
// lightness and saturation 0..1 (saturation clamped after scaling), each component rounded to
// the nearest integer on the way back.
bool AdjustHueSaturation(DibImage& image, std::int64_t huePercent, std::int64_t saturationPercent);
// 255 − c for every component.
bool Invert(DibImage& image);

} // namespace lumox::image
