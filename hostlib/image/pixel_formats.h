// Conversions between the pixel formats of the image model.
#pragma once

#include "hostlib/image/dib_image.h"

namespace lumox::image {

// A 1- or 4-bit image as 8 bits with the same palette (other formats unchanged).
DibImage ExpandedTo8Bits(const DibImage& image);

// Converts to 24 bits (a 24-bit image stays as it is).
void ConvertTo24Bits(DibImage& image);

// Grey of a colour: (11 × blue + 59 × green + 30 × red) / 100.
std::uint8_t GreyOf(const PaletteEntry& colour);

// To grey: 1/4-bit images first become 8 bits; an 8-bit image's indices are replaced by the grey
// of their colour and its palette becomes the grey ramp; a 24-bit image's pixels their grey.
void ConvertToGrey(DibImage& image);

} // namespace lumox::image
