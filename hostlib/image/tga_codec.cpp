/*
 * Decodes a Targa image held in memory into a bottom-up or top-down independent DIB of 8 or 24
 * bits. The header is checked first, then the colour map is read, then the pixel data is expanded
 * to plain file order, and only then are the pixels placed by origin. Sizes from the header are
 * tested against the pixel limit before they drive an allocation, and the later steps rely on
 * those checks. Damaged input ends in an empty result, without a partial picture.
 */
#include "hostlib/image/tga_codec.h"

#include "hostlib/image/windows_bitmap.h"

namespace lumox::image {
namespace {

constexpr std::size_t kHeaderSize = 18;

struct TgaHeader {
    unsigned idLength, mapType, type;
    unsigned mapFirst, mapLength, mapEntryBits;
    unsigned width, height, pixelBits, descriptor;
    bool rle() const { return type >= 9; }
    // Run-length types are the plain ones plus 8, so type 10 is handled as 2 and the rest of the
    // decoder needs only three cases.
    unsigned baseType() const { return type >= 9 ? type - 8 : type; }
    // The low four descriptor bits count the alpha bits of a pixel; at zero a fourth byte is
    // ignored and the colour counts as opaque.
    bool hasAlpha() const { return (descriptor & 0x0F) != 0; }
    bool topDown() const { return (descriptor & 0x20) != 0; }
    bool rightToLeft() const { return (descriptor & 0x10) != 0; }
};

// 5 bits to 8 as v × 255 / 31, truncated (as ImageMagick reads Targa files).
std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>(v * 255 / 31); }

// One stored colour (15/16/24/32 bits, little-endian BGR[A]) as a composed palette entry.
PaletteEntry ColourOf(const std::uint8_t* p, unsigned bits, bool alpha, ColourRef background) {
    unsigned b = 0, g = 0, r = 0, a = 255;
    if (bits == 15 || bits == 16) {
        // Five bits a component with blue lowest: 0x7C00 has only the red field set, 31, which
        // widens to 255.
        const unsigned v = ReadLe16(p);
        b = Widen5(v & 0x1F);
        g = Widen5((v >> 5) & 0x1F);
        r = Widen5((v >> 10) & 0x1F);
        if (alpha && bits == 16) a = v & 0x8000 ? 255 : 0;
    } else {
        b = p[0];
        g = p[1];
        r = p[2];
        if (alpha && bits == 32) a = p[3];
    }
    // The background keeps red in its low byte and blue at bit 16, the reverse of the stored byte
    // order, hence the shifts.
    return PaletteEntry{ComposeOver(b, a, ComponentOf(background, 16)), ComposeOver(g, a, ComponentOf(background, 8)),
                        ComposeOver(r, a, ComponentOf(background, 0)), 0};
}

// The stored pixels in file order, decompressed; none when the data ends early or a run leaves
// its row.
std::optional<std::vector<std::uint8_t>> StoredPixels(std::span<const std::uint8_t> data, const TgaHeader& h,
                                                      std::size_t pixelBytes) {
    // Width and height are at least 1 here, so the remainder by rowBytes below is defined.
    const std::size_t rowBytes = h.width * pixelBytes;
    const std::size_t total = rowBytes * h.height;
    if (!h.rle()) {
        if (data.size() < total) return std::nullopt;
        return std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(total));
    }
    std::vector<std::uint8_t> out;
    out.reserve(total);
    std::size_t at = 0;
    while (out.size() < total) {
        if (at >= data.size()) return std::nullopt;
        const unsigned packet = data[at++];
        // The low seven bits hold the count less one: 0x83 repeats one stored pixel 4 times, while
        // 0x03 is followed by 4 separate pixels.
        const std::size_t count = (packet & 0x7F) + 1;
        // With rows of 10 pixels at 3 bytes and 24 bytes written, (30 - 24) / 3 leaves 2 pixels.
        // Since no packet may cross a row end, the output stops at exactly the total.
        const std::size_t leftInRow = (rowBytes - out.size() % rowBytes) / pixelBytes;
        if (count > leftInRow) return std::nullopt;
        const std::size_t stored = packet & 0x80 ? pixelBytes : count * pixelBytes;
        if (data.size() - at < stored) return std::nullopt;
        if (packet & 0x80) {
            for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), data.begin() + at, data.begin() + at + pixelBytes);
        } else {
            out.insert(out.end(), data.begin() + at, data.begin() + at + stored);
        }
        at += stored;
    }
    return out;
}

} // namespace

std::optional<DibImage> DecodeTga(std::span<const std::uint8_t> file, ColourRef background) {
    if (file.size() < kHeaderSize) return std::nullopt;
    const std::uint8_t* p = file.data();
    // Initialised in member order; bytes 8 to 11, the picture's origin coordinates, are not used.
    const TgaHeader h{p[0], p[1], p[2], ReadLe16(p + 3), ReadLe16(p + 5), p[7],
                      ReadLe16(p + 12), ReadLe16(p + 14), p[16], p[17]};
    const unsigned base = h.baseType();
    if ((h.type != 1 && h.type != 2 && h.type != 3 && h.type != 9 && h.type != 10 && h.type != 11) ||
        h.width < 1 || h.height < 1 || h.mapType > 1)
        return std::nullopt;
    if (base == 1 && (h.mapType != 1 || h.pixelBits != 8)) return std::nullopt;
    if (base == 2 && h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32) return std::nullopt;
    if (base == 3 && h.pixelBits != 8) return std::nullopt;
    const bool mapped = base == 1;
    // Direct-colour pictures are tested at 32 bits although the result has 24, as the stored
    // pixels can take 4 bytes each.
    if (!FitsPixelLimit(h.width, h.height, mapped ? 8 : 32)) return std::nullopt;

    // The colour map follows the identification field.
    std::size_t at = kHeaderSize + h.idLength;
    std::vector<PaletteEntry> map;
    if (h.mapType == 1) {
        const unsigned bits = h.mapEntryBits;
        if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
        const std::size_t entryBytes = (bits + 7) / 8;
        // The first test keeps the subtraction from wrapping; the entry count is then compared by
        // division.
        if (file.size() < at || (file.size() - at) / entryBytes < h.mapLength) return std::nullopt;
        // A true-colour or grey file may carry a map too: it is measured and stepped over, but not
        // read.
        if (mapped) {
            if (h.mapLength < 1 || h.mapFirst + h.mapLength > 256) return std::nullopt;
            // Sized so that pixel values index it directly. With a first entry of 16 and a length
            // of 32 it has 48 entries, and only 16 to 47 are valid in the pixels.
            map.resize(h.mapFirst + h.mapLength);
            for (unsigned i = 0; i < h.mapLength; ++i)
                map[h.mapFirst + i] = ColourOf(file.data() + at + i * entryBytes, bits, h.hasAlpha(), background);
        }
        at += h.mapLength * entryBytes;
    }
    // Without a map nothing has yet checked the identification length against the file, and
    // subspan needs an offset within it.
    if (at > file.size()) return std::nullopt;

    const std::size_t pixelBytes = (h.pixelBits + 7) / 8;
    const auto stored = StoredPixels(file.subspan(at), h, pixelBytes);
    if (!stored) return std::nullopt;
    auto image = NewDibImage(h.width, h.height, mapped ? 8 : 24, map.size());
    if (!image) return std::nullopt;
    image->palette = map;
    for (unsigned row = 0; row < h.height; ++row) {
        const std::uint8_t* in = stored->data() + row * h.width * pixelBytes;
        // Without the top-down bit the first stored row is the bottom one: in a picture of height
        // 10, row 0 goes to row 9 from the top.
        std::uint8_t* out = image->rowFromTop(static_cast<std::int32_t>(h.topDown() ? row : h.height - 1 - row));
        for (unsigned column = 0; column < h.width; ++column) {
            const unsigned x = h.rightToLeft() ? h.width - 1 - column : column;
            const std::uint8_t* pixel = in + column * pixelBytes;
            if (mapped) {
                // Indexes below the first entry are refused as well, since those slots were never
                // filled from the file.
                if (pixel[0] < h.mapFirst || pixel[0] >= map.size()) return std::nullopt;
                out[x] = pixel[0];
                continue;
            }
            const PaletteEntry c = base == 3 ? PaletteEntry{pixel[0], pixel[0], pixel[0], 0}
                                             : ColourOf(pixel, h.pixelBits, h.hasAlpha(), background);
            out[3 * x] = c.blue;
            out[3 * x + 1] = c.green;
            out[3 * x + 2] = c.red;
        }
    }
    return image;
}

} // namespace lumox::image
