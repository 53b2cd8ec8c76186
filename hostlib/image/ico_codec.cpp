/*
 * Picks one picture out of an icon file and flattens it onto a background as a 24-bit image. The
 * directory is read into entries that point into the file's bytes, and the best fit for the
 * requested size is chosen. A PNG entry then goes to the PNG decoder, while a DIB entry is decoded
 * here, with its transparency taken from the alpha bytes or the AND mask. The file's bytes must
 * therefore stay alive throughout the call.
 */
#include "hostlib/image/ico_codec.h"

#include "hostlib/image/packed_dib.h"
#include "hostlib/image/png_codec.h"
#include "hostlib/image/windows_bitmap.h"

#include <cstring>

namespace lumox::image {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size is the directory's claim, while the depth comes from the entry's own data; `data` is a
// view and owns nothing.
struct IconEntry {
    std::uint64_t width;
    std::uint64_t height;
    unsigned depth;
    std::span<const std::uint8_t> data;
};

bool IsPng(std::span<const std::uint8_t> data) {
    return data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0;
}

// The width and height of a PNG's header chunk (big-endian, after the signature, the chunk's
// length and its type), each at most 256.
bool PngFitsIcon(std::span<const std::uint8_t> data) {
    // Signature, chunk length, chunk type, width and height take 8 + 4 + 4 + 4 + 4 bytes.
    if (data.size() < 24) return false;
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
               data[at + 3];
    };
    const std::uint32_t width = be32(16), height = be32(20);
    return width >= 1 && width <= 256 && height >= 1 && height <= 256;
}

// The bit depth an entry really has: its DIB header's, 32 for PNG.
unsigned DepthOf(std::span<const std::uint8_t> data) {
    if (IsPng(data)) return 32;
    // The bit count sits at offset 14 of the DIB header; data too short to hold it ranks lowest,
    // with depth 0.
    return data.size() >= 16 ? ReadLe16(data.data() + 14) : 0;
}

// Prefers an exact size, then the smallest entry covering the request, then the largest of all.
// With entries of 16, 32 and 48 pixels square, a request for 24 x 24 gives 32 and one for 64 x 64
// gives 48. The result points into `entries` and is null only when that is empty.
const IconEntry* Choose(const std::vector<IconEntry>& entries, std::uint64_t width, std::uint64_t height) {
    const IconEntry* exact = nullptr;
    const IconEntry* larger = nullptr;
    const IconEntry* largest = nullptr;
    auto better = [](const IconEntry* best, const IconEntry& e, bool smallerWins) {
        if (!best) return true;
        const std::uint64_t area = e.width * e.height;
        const std::uint64_t bestArea = best->width * best->height;
        if (area != bestArea) return smallerWins ? area < bestArea : area > bestArea;
        // Equal areas go to the deeper entry; on a full tie the earlier one stays, as the
        // comparison is strict.
        return e.depth > best->depth;
    };
    for (const IconEntry& e : entries) {
        if (e.width == width && e.height == height && better(exact, e, true)) exact = &e;
        if (e.width >= width && e.height >= height && better(larger, e, true)) larger = &e;
        if (better(largest, e, false)) largest = &e;
    }
    return exact ? exact : larger ? larger : largest;
}

// Works on 24-bit images only: three bytes a pixel, blue first.
void PutComposed(DibImage& image, std::int32_t x, std::int32_t y, const PaletteEntry& c, unsigned alpha, ColourRef background) {
    std::uint8_t* p = image.rowFromTop(y) + 3 * x;
    p[0] = ComposeOver(c.blue, alpha, ComponentOf(background, 16));
    p[1] = ComposeOver(c.green, alpha, ComponentOf(background, 8));
    p[2] = ComposeOver(c.red, alpha, ComponentOf(background, 0));
}

// A DIB entry: the header's height counts the colour rows and the AND mask rows.
std::optional<DibImage> DecodeDibEntry(std::span<const std::uint8_t> data, ColourRef background) {
    if (data.size() < kBitmapInfoHeaderSize || ReadLe32(data.data()) < kBitmapInfoHeaderSize) return std::nullopt;
    const auto storedHeight = static_cast<std::int32_t>(ReadLe32(data.data() + 8));
    // A 32-pixel icon stores 64 here, so an odd value or one below 2 cannot hold both halves.
    if (storedHeight < 2 || storedHeight % 2 != 0) return std::nullopt;
    // ImageFromDib must see the height of the colour rows alone, so the header is changed in a
    // copy and the file's bytes stay as they are.
    std::vector<std::uint8_t> block(data.begin(), data.end());
    const std::int32_t height = storedHeight / 2;
    std::memcpy(block.data() + 8, &height, 4);  // little-endian, as every target of this code is
    const auto colours = ImageFromDib(block);
    if (!colours) return std::nullopt;
    const std::int32_t width = colours->width;
    const unsigned bits = ReadLe16(data.data() + 14);
    const std::uint32_t colourCount = ReadLe32(data.data() + 32);
    // Where the colour rows start and end: after the header and palette.
    const std::uint64_t paletteEntries = bits <= 8 ? (colourCount ? colourCount : (1u << bits)) : colourCount;
    // A 32 x 32 icon of 4 bits with a 40-byte header and no colour count has 16 palette entries:
    // colours start at 40 + 64 = 104 and, with 16 bytes a row, the mask at 616.
    const std::uint64_t colourStart = ReadLe32(data.data()) + paletteEntries * 4;
    const std::uint64_t colourStride = RowStride(static_cast<std::uint64_t>(width), bits);
    const std::uint64_t maskStart = colourStart + colourStride * static_cast<std::uint64_t>(height);
    const std::uint64_t maskStride = RowStride(static_cast<std::uint64_t>(width), 1);
    // Dividing the remaining bytes by the mask stride checks that all mask rows fit; the pixel
    // loops below rely on it for their unchecked reads.
    if (maskStart > data.size() || (data.size() - maskStart) / maskStride < static_cast<std::uint64_t>(height))
        return std::nullopt;

    auto out = NewDibImage(width, height, 24);
    if (!out) return std::nullopt;
    // A 32-bit entry whose alpha is all zero uses its AND mask, as Windows does.
    bool useAlpha = false;
    if (bits == 32) {
        for (std::int32_t y = 0; y < height && !useAlpha; ++y)
            for (std::int32_t x = 0; x < width && !useAlpha; ++x)
                useAlpha = data[colourStart + y * colourStride + 4 * x + 3] != 0;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t stored = height - 1 - y;  // bottom-up
        const std::uint8_t* mask = data.data() + maskStart + stored * maskStride;
        for (std::int32_t x = 0; x < width; ++x) {
            // A set mask bit means transparent, and the leftmost pixel is the highest bit: x = 10
            // reads bit 5 of byte 1.
            unsigned alpha = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
            // Once any alpha byte is nonzero, alpha replaces the mask for the whole picture.
            if (useAlpha) alpha = data[colourStart + stored * colourStride + 4 * x + 3];
            PutComposed(*out, x, y, PixelColour(*colours, x, y), alpha, background);
        }
    }
    return out;
}

} // namespace

std::optional<DibImage> DecodeIco(std::span<const std::uint8_t> file, std::int64_t width, std::int64_t height,
                                  ColourRef background, Warnings& warnings) {
    // Type 1 is an icon; cursors, which are type 2, are refused.
    if (file.size() < kDirectorySize || ReadLe16(file.data()) != 0 || ReadLe16(file.data() + 2) != 1) return std::nullopt;
    const unsigned count = ReadLe16(file.data() + 4);
    if (count == 0 || file.size() < kDirectorySize + count * kEntrySize) return std::nullopt;
    std::vector<IconEntry> entries;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = file.data() + kDirectorySize + i * kEntrySize;
        const std::uint64_t size = ReadLe32(e + 8);
        const std::uint64_t offset = ReadLe32(e + 12);
        // Comparing with the bytes left after the offset avoids a sum. One entry outside the file
        // rejects it all, even if another would have been chosen.
        if (offset > file.size() || size > file.size() - offset) return std::nullopt;
        const auto data = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        // The size bytes cannot hold 256, so 0 stands for it.
        entries.push_back({e[0] ? e[0] : 256u, e[1] ? e[1] : 256u, DepthOf(data), data});
    }
    // A width or height of zero or less asks for 16, each on its own.
    const IconEntry* entry = Choose(entries, width > 0 ? static_cast<std::uint64_t>(width) : 16,
                                    height > 0 ? static_cast<std::uint64_t>(height) : 16);
    if (IsPng(entry->data)) {
        // An icon is at most 256 x 256: a PNG entry that claims more is damaged, and decoding it
        // would let a few bytes claim a picture of hundreds of megabytes.
        if (!PngFitsIcon(entry->data)) return std::nullopt;
        auto image = DecodePng(entry->data, background, warnings);
        // Brings PNG results to the same 24 bits that DIB entries give.
        if (image && image->bitCount != 24) *image = ExpandedTo24Bits(*image);
        return image;
    }
    return DecodeDibEntry(entry->data, background);
}

} // namespace lumox::image
