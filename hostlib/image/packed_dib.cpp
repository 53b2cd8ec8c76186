/*
 * Converts between packed DIB blocks and DibImage. Reading runs in stages: ReadHeader brings the
 * header variants into one DibHeader, ImageFromDib checks it against the block and lays out
 * palette and pixels, and then either DecodeRle or ConvertRows fills the new image. Paletted
 * depths are kept, while 16 and 32-bit pixels pass through one Channel per colour to become 24
 * bits. Offsets and sizes are computed in 64 bits and compared with the block before the bytes
 * they cover are read. PackedDibOf goes the other way and writes a single plain layout.
 */
#include "hostlib/image/packed_dib.h"

#include "hostlib/image/rle_decoder.h"
#include "hostlib/image/windows_bitmap.h"

#include <bit>

namespace lumox::image {
namespace {

// The fields of whichever header the block starts with.
struct DibHeader {
    std::size_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: top-down
    unsigned planes = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint64_t colourCount = 0;   // palette entries in the block
    std::size_t entrySize = 4;       // RGBQUAD, or RGBTRIPLE after a core header
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t maskBytes = 0;       // masks stored after a 40-byte header
};

// Bounds the header and any trailing masks by the block, but leaves planes, depth, dimensions and
// palette size for ImageFromDib to judge.
std::optional<DibHeader> ReadHeader(std::span<const std::uint8_t> block) {
    if (block.size() < 4) return std::nullopt;
    DibHeader h;
    h.size = ReadLe32(block.data());
    if (h.size > block.size()) return std::nullopt;
    const std::uint8_t* p = block.data();
    if (h.size == kBitmapCoreHeaderSize) {
        // A core header holds unsigned 16-bit dimensions, so it cannot describe a top-down image,
        // and it has no colour count: the palette is as long as the depth allows.
        h.width = ReadLe16(p + 4);
        h.height = ReadLe16(p + 6);
        h.planes = ReadLe16(p + 8);
        h.bitCount = ReadLe16(p + 10);
        h.entrySize = 3;
        if (h.bitCount <= 8) h.colourCount = std::uint64_t{1} << h.bitCount;
        return h;
    }
    if (h.size != 40 && h.size != 52 && h.size != 56 && h.size != 108 && h.size != kBitmapV5HeaderSize)
        return std::nullopt;
    // Read as signed, since a negative height marks a top-down image.
    h.width = static_cast<std::int32_t>(ReadLe32(p + 4));
    h.height = static_cast<std::int32_t>(ReadLe32(p + 8));
    h.planes = ReadLe16(p + 12);
    h.bitCount = ReadLe16(p + 14);
    h.compression = ReadLe32(p + 16);
    h.colourCount = ReadLe32(p + 32);
    // A count of zero means the full palette, so 4 bits give 16 entries.
    if (h.bitCount <= 8 && h.colourCount == 0 && h.bitCount > 0) h.colourCount = std::uint64_t{1} << h.bitCount;
    if (h.compression == kBiBitfields) {
        const std::uint8_t* masks = p + h.size;
        // A 40-byte header is followed by its three masks, which push the palette back 12 bytes.
        // Longer headers hold them inside, at offset 40, so maskBytes stays 0.
        if (h.size == kBitmapInfoHeaderSize) {
            h.maskBytes = 12;
            if (block.size() < h.size + h.maskBytes) return std::nullopt;
        } else {
            masks = p + 40;
        }
        for (int i = 0; i < 3; ++i) h.masks[i] = ReadLe32(masks + 4 * i);
    }
    return h;
}

// How one bit-field mask turns into an 8-bit component.
struct Channel {
    std::uint32_t mask;
    int shift;
    int bits;
    // Narrow fields repeat their bits to fill the byte (5 bits abcde give abcdeabc), so that the
    // largest value is 255; wide ones keep their top 8 bits.
    std::uint8_t of(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask) >> shift;
        // 64 bits because a mask may be 32 bits wide, and shifting a 32-bit value by 32 is
        // undefined.
        std::uint64_t filled = 0;
        int count = 0;
        // For the 5-bit value 10110, two rounds give 1011010110 with count 10; dropping the low 2
        // bits leaves 10110101. The loop needs bits above 0, which ChannelOf ensures by refusing
        // an empty mask.
        while (count < 8) {
            filled = filled << bits | v;
            count += bits;
        }
        return static_cast<std::uint8_t>(filled >> (count - 8));
    }
};

// A mask of contiguous bits; none for zero or a mask with holes.
std::optional<Channel> ChannelOf(std::uint32_t mask) {
    if (mask == 0) return std::nullopt;
    const int shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> shift;
    // A solid run of ones shares no bit with its successor: 11111 and 100000 give 0, while 101 and
    // 110 give 100 and are refused.
    if ((bits & (bits + 1)) != 0) return std::nullopt;
    return Channel{mask, shift, std::popcount(bits)};
}

// Copies the source rows (stride `sourceStride`, bottom-up unless `topDown`) converting each
// pixel of a 16-, 24- or 32-bit source into 24 bits.
void ConvertRows(const std::uint8_t* source, std::uint64_t sourceStride, bool topDown, const DibHeader& h,
                 const Channel (&channels)[3], DibImage& image) {
    for (std::int32_t y = 0; y < image.height; ++y) {
        const std::int64_t sourceRow = topDown ? y : image.height - 1 - y;  // y counted from the top
        const std::uint8_t* in = source + static_cast<std::size_t>(sourceRow) * sourceStride;
        std::uint8_t* out = image.rowFromTop(y);
        // These depths are the same in source and image, so the row is copied as it is.
        if (h.bitCount == 24 || h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8) {
            std::copy(in, in + image.stride(), out);
            continue;
        }
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = h.bitCount == 16 ? ReadLe16(in + 2 * x) : ReadLe32(in + 4 * x);
            // Channels are held red, green, blue, but the bytes of a 24-bit pixel run blue, green,
            // red.
            out[3 * x] = channels[2].of(pixel);
            out[3 * x + 1] = channels[1].of(pixel);
            out[3 * x + 2] = channels[0].of(pixel);
        }
    }
}

} // namespace

std::optional<DibImage> ImageFromDib(std::span<const std::uint8_t> block, std::optional<std::uint64_t> pixelOffset) {
    const auto header = ReadHeader(block);
    if (!header) return std::nullopt;
    const DibHeader& h = *header;
    const bool topDown = h.height < 0;
    // Negated in 64 bits, where even the lowest 32-bit height has a positive counterpart.
    const std::int64_t height = topDown ? -h.height : h.height;
    if (h.planes != 1 || h.width < 1 || height < 1) return std::nullopt;

    const unsigned bits = h.bitCount;
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    const bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
    switch (h.compression) {
    case kBiRgb: if (!paletted && bits != 16 && bits != 24 && bits != 32) return std::nullopt; break;
    case kBiRle8: if (bits != 8) return std::nullopt; break;
    case kBiRle4: if (bits != 4) return std::nullopt; break;
    case kBiBitfields: if (bits != 16 && bits != 32) return std::nullopt; break;
    default: return std::nullopt;
    }
    if (rle && topDown) return std::nullopt;  // RLE bitmaps are bottom-up by definition

    // The palette: between the header (and its masks) and the pixels.
    const std::uint64_t paletteStart = h.size + h.maskBytes;
    std::uint64_t colours = h.colourCount;
    if (paletted && colours > (std::uint64_t{1} << bits)) return std::nullopt;
    if (colours > 256) return std::nullopt;  // an optional palette of a 16/24/32-bit DIB
    const std::uint64_t paletteEnd = paletteStart + colours * h.entrySize;
    if (paletteEnd > block.size()) return std::nullopt;
    const std::uint64_t pixelStart = pixelOffset.value_or(paletteEnd);
    // The pixels may leave a gap after the palette but may not overlap it. An offset equal to the
    // block's size passes here; the row check or the RLE decoder then meets an empty span.
    if (pixelStart < paletteEnd || pixelStart > block.size()) return std::nullopt;

    Channel channels[3] = {{0xFF0000, 16, 8}, {0xFF00, 8, 8}, {0xFF, 0, 8}};
    // Plain 16-bit pixels carry 5 bits per colour and the top bit is ignored.
    if (bits == 16 && h.compression == kBiRgb) {
        channels[0] = {0x7C00, 10, 5};
        channels[1] = {0x3E0, 5, 5};
        channels[2] = {0x1F, 0, 5};
    }
    if (h.compression == kBiBitfields) {
        for (int i = 0; i < 3; ++i) {
            const auto channel = ChannelOf(h.masks[i]);
            // Mask bits above the low 16 could never be set in a 16-bit pixel.
            if (!channel || (bits == 16 && h.masks[i] > 0xFFFF)) return std::nullopt;
            channels[i] = *channel;
        }
    }

    // Every size is checked before the image is allocated.
    const unsigned outBits = paletted ? bits : 24;
    if (!FitsPixelLimit(static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(height), outBits))
        return std::nullopt;
    const std::span<const std::uint8_t> pixels = block.subspan(static_cast<std::size_t>(pixelStart));
    const std::uint64_t sourceStride = RowStride(static_cast<std::uint64_t>(h.width), bits);
    // Dividing avoids overflow in height times stride. A 24-bit row 3 pixels wide takes 12 bytes,
    // so 100 bytes hold at most 8 rows. RLE data has no fixed length and is left to its decoder.
    if (!rle && (sourceStride > kMaxPixelBytes * 2 || static_cast<std::uint64_t>(height) > pixels.size() / sourceStride))
        return std::nullopt;

    auto image = NewDibImage(h.width, height, outBits, paletted ? static_cast<std::size_t>(colours) : 0);
    if (!image) return std::nullopt;
    // An optional palette of a deeper image is stepped over, not stored.
    for (std::uint64_t i = 0; paletted && i < colours; ++i) {
        const std::uint8_t* e = block.data() + paletteStart + i * h.entrySize;
        image->palette[i] = PaletteEntry{e[0], e[1], e[2], 0};
    }
    if (rle) {
        if (!DecodeRle(pixels, bits, *image)) return std::nullopt;
    } else {
        ConvertRows(pixels.data(), sourceStride, topDown, h, channels, *image);
    }
    if (paletted && !rle && !IndicesWithinPalette(*image)) return std::nullopt;  // RLE checks as it decodes
    return image;
}

std::vector<std::uint8_t> PackedDibOf(const DibImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(kBitmapInfoHeaderSize + image.palette.size() * 4 + image.pixels.size());
    AppendLe32(out, kBitmapInfoHeaderSize);
    AppendLe32(out, static_cast<std::uint32_t>(image.width));
    // The positive height declares bottom-up rows, so the pixels are appended in their stored
    // order.
    AppendLe32(out, static_cast<std::uint32_t>(image.height));
    AppendLe16(out, 1);
    AppendLe16(out, image.bitCount);
    AppendLe32(out, kBiRgb);
    AppendLe32(out, static_cast<std::uint32_t>(image.pixels.size()));
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    // Gives the exact palette length, so that ImageFromDib finds the pixels right after a palette
    // shorter than the depth allows.
    AppendLe32(out, static_cast<std::uint32_t>(image.palette.size()));
    AppendLe32(out, 0);
    for (const PaletteEntry& e : image.palette) {
        out.push_back(e.blue);
        out.push_back(e.green);
        out.push_back(e.red);
        out.push_back(0);
    }
    out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}

} // namespace lumox::image
