#include "hostlib/image/rle_decoder.h"

namespace lumox::image {
namespace {

// False for an index past the palette.
bool PutIndex(const DibImage& image, std::uint8_t* row, std::int64_t x, unsigned bits, unsigned index) {
    if (x >= image.width) return true;
    if (index >= image.palette.size()) return false;
    if (bits == 8) {
        row[x] = static_cast<std::uint8_t>(index);
    } else {
        std::uint8_t& byte = row[x / 2];
        byte = x % 2 ? static_cast<std::uint8_t>((byte & 0xF0) | (index & 0xF))
                     : static_cast<std::uint8_t>((byte & 0x0F) | (index & 0xF) << 4);
    }
    return true;
}

} // namespace

bool DecodeRle(std::span<const std::uint8_t> data, unsigned bits, DibImage& image) {
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;  // from the bottom
    // Encoders may code a row's padding too (ImageMagick does): runs may reach the end of the
    // row's storage, and what falls past the picture's width is dropped.
    const std::int64_t width = static_cast<std::int64_t>(image.stride()) * 8 / bits;
    const std::int64_t height = image.height;
    auto row = [&] { return image.pixels.data() + static_cast<std::size_t>(y) * image.stride(); };
    while (at + 2 <= data.size()) {
        const unsigned count = data[at];
        const unsigned code = data[at + 1];
        at += 2;
        if (count > 0) {  // a run of `count` pixels
            if (y >= height || x + count > width) return false;
            std::uint8_t* r = row();
            for (unsigned i = 0; i < count; ++i) {
                const unsigned index = bits == 8 ? code : (i % 2 ? code & 0xF : code >> 4);
                if (!PutIndex(image, r, x++, bits, index)) return false;
            }
            continue;
        }
        switch (code) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return true;
        case 2: {  // move right and up
            if (at + 2 > data.size()) return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width || y > height || (y == height && x > 0)) return false;
            break;
        }
        default: {  // `code` pixels given one by one, padded to a 16-bit boundary
            const std::size_t bytes = bits == 8 ? code : (code + 1) / 2;
            if (at + bytes > data.size() || y >= height || x + code > width) return false;
            std::uint8_t* r = row();
            for (unsigned i = 0; i < code; ++i) {
                const unsigned index = bits == 8 ? data[at + i] : (i % 2 ? data[at + i / 2] & 0xF : data[at + i / 2] >> 4);
                if (!PutIndex(image, r, x++, bits, index)) return false;
            }
            at += bytes + (bytes % 2);
            break;
        }
        }
    }
    return false;
}

} // namespace lumox::image
