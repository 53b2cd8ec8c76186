/*
 * Widens packed images to one byte per pixel and reduces colours to a weighted grey. The grey
 * conversion works on 24-bit pixels in place and sends other depths through the 8-bit expansion
 * first, so that one loop over byte indices serves them. Rows are reached through rowFromTop, so
 * the loops do not depend on how rows are stored.
 */
#include "hostlib/image/pixel_formats.h"

namespace lumox::image {

DibImage ExpandedTo8Bits(const DibImage& image) {
    if (image.bitCount != 1 && image.bitCount != 4) return image;
    DibImage out;
    out.width = image.width;
    out.height = image.height;
    out.bitCount = 8;
    out.palette = image.palette;
    out.pixels.assign(out.stride() * static_cast<std::size_t>(out.height), 0);
    for (std::int32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.rowFromTop(y);
        std::uint8_t* row = out.rowFromTop(y);
        // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is bit 5 of byte 1; at 4
        // bits, an even x is the high nibble.
        for (std::int32_t x = 0; x < image.width; ++x)
            row[x] = image.bitCount == 1 ? (in[x / 8] >> (7 - x % 8)) & 1 : (in[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    }
    return out;
}

void ConvertTo24Bits(DibImage& image) {
    if (image.bitCount != 24) image = ExpandedTo24Bits(image);
}

std::uint8_t GreyOf(const PaletteEntry& c) {
    // The weights add up to 100, so white gives exactly 255 and the cast loses nothing.
    return static_cast<std::uint8_t>((11 * c.blue + 59 * c.green + 30 * c.red) / 100);
}

void ConvertToGrey(DibImage& image) {
    if (image.bitCount == 24) {
        for (std::int32_t y = 0; y < image.height; ++y) {
            std::uint8_t* row = image.rowFromTop(y);
            for (std::int32_t x = 0; x < image.width; ++x) {
                std::uint8_t* p = row + 3 * x;
                const std::uint8_t grey = GreyOf(PaletteEntry{p[0], p[1], p[2], 0});
                p[0] = p[1] = p[2] = grey;
            }
        }
        return;
    }
    image = ExpandedTo8Bits(image);
    for (std::int32_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = image.rowFromTop(y);
        for (std::int32_t x = 0; x < image.width; ++x)
            row[x] = row[x] < image.palette.size() ? GreyOf(image.palette[row[x]]) : 0;
    }
    // Replaced last, because the loop above still looks up the old colours.
    image.palette = GreyRamp();
}

} // namespace lumox::image
