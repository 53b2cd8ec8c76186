#include "hostlib/image/dib_image.h"

namespace lumox::image {

std::size_t DibImage::stride() const { return static_cast<std::size_t>(RowStride(static_cast<std::uint32_t>(width), bitCount)); }

std::uint64_t RowStride(std::uint64_t width, unsigned bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

bool FitsPixelLimit(std::uint64_t width, std::uint64_t height, unsigned bitCount) {
    if (width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || bitCount > 64) return false;
    const std::uint64_t stride = RowStride(width, bitCount);
    return stride <= kMaxPixelBytes && height <= kMaxPixelBytes / stride;
}

std::optional<DibImage> NewDibImage(std::int64_t width, std::int64_t height, unsigned bitCount,
                                    std::size_t paletteSize) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return std::nullopt;
    if (width < 1 || height < 1) return std::nullopt;
    if (!FitsPixelLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), bitCount))
        return std::nullopt;
    if (bitCount == 24 ? paletteSize != 0 : (paletteSize < 1 || paletteSize > (std::size_t{1} << bitCount)))
        return std::nullopt;
    DibImage image;
    image.width = static_cast<std::int32_t>(width);
    image.height = static_cast<std::int32_t>(height);
    image.bitCount = static_cast<std::uint16_t>(bitCount);
    image.palette.resize(paletteSize);
    image.pixels.assign(image.stride() * static_cast<std::size_t>(height), 0);
    return image;
}

std::vector<PaletteEntry> GreyRamp() {
    std::vector<PaletteEntry> ramp(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        ramp[i] = PaletteEntry{v, v, v, 0};
    }
    return ramp;
}

namespace {

unsigned PixelIndex(const std::uint8_t* row, std::int32_t x, unsigned bitCount) {
    switch (bitCount) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    default: return row[x];
    }
}

} // namespace

bool IndicesWithinPalette(const DibImage& image) {
    if (image.bitCount == 24 || image.palette.size() >= (std::size_t{1} << image.bitCount)) return true;
    for (std::int32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rowFromTop(y);
        for (std::int32_t x = 0; x < image.width; ++x)
            if (PixelIndex(row, x, image.bitCount) >= image.palette.size()) return false;
    }
    return true;
}

PaletteEntry PixelColour(const DibImage& image, std::int32_t x, std::int32_t y) {
    const std::uint8_t* row = image.rowFromTop(y);
    if (image.bitCount == 24) return PaletteEntry{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    const unsigned index = PixelIndex(row, x, image.bitCount);
    return index < image.palette.size() ? image.palette[index] : PaletteEntry{};
}

DibImage ExpandedTo24Bits(const DibImage& image) {
    if (image.bitCount == 24) return image;
    DibImage out;
    out.width = image.width;
    out.height = image.height;
    out.bitCount = 24;
    out.pixels.assign(out.stride() * static_cast<std::size_t>(out.height), 0);
    for (std::int32_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = out.rowFromTop(y);
        for (std::int32_t x = 0; x < image.width; ++x) {
            const PaletteEntry c = PixelColour(image, x, y);
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
    }
    return out;
}

} // namespace lumox::image
