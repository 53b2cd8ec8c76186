/*
 * Checks the fixed header, picks an output depth from the bits and planes, loads the palette and
 * then decodes one scan line at a time. Each line is expanded from its runs into a buffer holding
 * the planes one after another, and its pixels are then regrouped into the image's row. Data that
 * stops early or a run that overshoots the line rejects the whole file.
 */
#include "hostlib/image/pcx_codec.h"

#include "hostlib/image/windows_bitmap.h"

namespace lumox::image {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // 0x0C and 256 RGB triples

} // namespace

std::optional<DibImage> DecodePcx(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderSize) return std::nullopt;
    const std::uint8_t* h = file.data();
    const unsigned version = h[1];
    const unsigned bits = h[3];
    const unsigned planes = h[65];
    const unsigned lineBytes = ReadLe16(h + 66);
    const unsigned xMin = ReadLe16(h + 4), yMin = ReadLe16(h + 6), xMax = ReadLe16(h + 8), yMax = ReadLe16(h + 10);
    if (h[0] != 0x0A || version > 5 || h[2] != 1 || xMax < xMin || yMax < yMin) return std::nullopt;
    // Both corners belong to the picture, so 0 to 319 is 320 pixels.
    const unsigned width = xMax - xMin + 1;
    const unsigned height = yMax - yMin + 1;
    unsigned outBits = 0;
    if (bits == 1 && planes == 1) outBits = 1;
    else if (bits == 1 && planes >= 2 && planes <= 4) outBits = 4;
    else if (bits == 8 && planes == 1) outBits = 8;
    else if (bits == 8 && planes == 3) outBits = 24;
    else return std::nullopt;
    // A plane's line may be longer than the width needs, but not shorter: 9 pixels of 1 bit need 2
    // bytes. The extra bytes are decoded and not drawn.
    if (lineBytes < (std::uint64_t{width} * bits + 7) / 8 || !FitsPixelLimit(width, height, outBits)) return std::nullopt;

    std::vector<PaletteEntry> palette;
    std::size_t dataEnd = file.size();
    if (outBits == 8) {
        if (file.size() < kHeaderSize + kPaletteSize || file[file.size() - kPaletteSize] != 0x0C) return std::nullopt;
        // The palette sits at the file's end, so run data must stop before it.
        dataEnd = file.size() - kPaletteSize;
        const std::uint8_t* p = file.data() + dataEnd + 1;
        for (int i = 0; i < 256; ++i) palette.push_back(PaletteEntry{p[3 * i + 2], p[3 * i + 1], p[3 * i], 0});
    } else if (outBits == 1 || outBits == 4) {
        const std::uint8_t* p = h + 16;
        // Three planes give 8 entries in a 4-bit image, which covers the indices three bits can
        // form.
        for (unsigned i = 0; i < (1u << planes); ++i) palette.push_back(PaletteEntry{p[3 * i + 2], p[3 * i + 1], p[3 * i], 0});
    }

    auto image = NewDibImage(width, height, outBits, palette.size());
    if (!image) return std::nullopt;
    image->palette = palette;
    // One decoded line holds every plane's bytes; a run may not leave it.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes) * planes);
    std::size_t at = kHeaderSize;
    for (unsigned y = 0; y < height; ++y) {
        for (std::size_t filled = 0; filled < line.size();) {
            if (at >= dataEnd) return std::nullopt;
            std::uint8_t value = file[at++];
            std::size_t count = 1;
            // Two set top bits mark a run whose low 6 bits are the count: C3 1F gives three bytes
            // of 1F. A count of 0 uses up both bytes and adds nothing.
            if ((value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                if (at >= dataEnd) return std::nullopt;
                value = file[at++];
            }
            if (count > line.size() - filled) return std::nullopt;
            std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
            filled += count;
        }
        std::uint8_t* out = image->rowFromTop(static_cast<std::int32_t>(y));
        for (unsigned x = 0; x < width; ++x) {
            if (outBits == 24) {
                // The planes come as red, green and blue; the output wants blue first.
                out[3 * x + 2] = line[x];
                out[3 * x + 1] = line[lineBytes + x];
                out[3 * x] = line[2 * lineBytes + x];
            } else if (outBits == 8) {
                out[x] = line[x];
            } else {
                unsigned index = 0;
                // Each plane gives one bit of the index, the first plane the lowest. Pixel 10 is
                // bit 5 of byte 1 in its plane.
                for (unsigned plane = 0; plane < planes; ++plane)
                    index |= ((line[plane * lineBytes + x / 8] >> (7 - x % 8)) & 1u) << plane;
                if (outBits == 1) out[x / 8] = static_cast<std::uint8_t>(out[x / 8] | index << (7 - x % 8));
                else out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | index << (x % 2 ? 0 : 4));
            }
        }
    }
    return image;
}

} // namespace lumox::image
