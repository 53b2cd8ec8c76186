// The image model: one device-independent bitmap as Windows keeps it in a packed DIB — 1, 4 or 8
// bits per pixel with a palette, or 24 bits (blue, green, red) — with the rows stored bottom-up
// and each row padded to a multiple of 4 bytes. The height is always positive: a top-down source
// is turned over when it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumox::image {

// A palette entry in the byte order of RGBQUAD.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// The largest pixel block any decoder makes, and the largest working buffer it uses on the way:
// a file that claims more is refused before anything is allocated.
constexpr std::uint64_t kMaxPixelBytes = 256ull * 1024 * 1024;

struct DibImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;           // 1, 4, 8 or 24
    std::vector<PaletteEntry> palette;    // 1..2^bitCount entries below 24 bits, none at 24
    std::vector<std::uint8_t> pixels;     // height rows of stride() bytes, the bottom row first

    std::size_t stride() const;
    // Row y counted from the top of the picture.
    std::uint8_t* rowFromTop(std::int32_t y) { return pixels.data() + rowOffset(y); }
    const std::uint8_t* rowFromTop(std::int32_t y) const { return pixels.data() + rowOffset(y); }

private:
    std::size_t rowOffset(std::int32_t y) const { return static_cast<std::size_t>(height - 1 - y) * stride(); }
};

// Bytes of one row padded to 4 bytes, computed in 64 bits.
std::uint64_t RowStride(std::uint64_t width, unsigned bitCount);

// Whether a width × height block of `bitCount` bits a pixel stays within kMaxPixelBytes
// (dimensions of at least 1 each).
bool FitsPixelLimit(std::uint64_t width, std::uint64_t height, unsigned bitCount);

// A zero-filled image; none for a format the model does not hold, a dimension below 1 or above
// the pixel limit, or a palette that does not fit the bit count. Nothing is allocated then.
std::optional<DibImage> NewDibImage(std::int64_t width, std::int64_t height, unsigned bitCount,
                                    std::size_t paletteSize = 0);

// The 256-step grey ramp: entry i is (i, i, i).
std::vector<PaletteEntry> GreyRamp();

// The colour of pixel (x, y from the top) as a palette entry (the palette's own at 1/4/8 bits).
PaletteEntry PixelColour(const DibImage& image, std::int32_t x, std::int32_t y);

// Whether every pixel of a 1/4/8-bit image indexes an entry of its palette.
bool IndicesWithinPalette(const DibImage& image);

// The same picture at 24 bits (a copy when it already is).
DibImage ExpandedTo24Bits(const DibImage& image);

} // namespace lumox::image
