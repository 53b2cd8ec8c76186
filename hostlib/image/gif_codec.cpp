/*
 * Decodes one frame of a GIF by replaying the animation up to it. Parse first splits the file into
 * colour tables and frames with their compressed data still packed; no pixel is touched until the
 * requested frame and all before it have passed the size checks. Each frame is then drawn on a
 * shared BGRA canvas, and its disposal is applied before the next one. The final canvas is
 * composed over the background into 24 bits and, where the colours allow, reduced to a palette
 * image.
 */
#include "hostlib/image/gif_codec.h"

#include "hostlib/image/lzw_decoder.h"
#include "hostlib/image/windows_bitmap.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace lumox::image {
namespace {

using Table = std::vector<PaletteEntry>;

// Holds what drawing needs after parsing; the graphic control values are already merged in, and
// the position is not yet checked against the screen.
struct GifFrame {
    unsigned left, top, width, height;
    bool interlaced;
    // -1 when the frame has neither a table of its own nor a global one; Draw refuses such a
    // frame.
    int tableIndex;    // into GifFile::tables
    int transparent;   // -1: none
    unsigned disposal;
    unsigned minimumCodeSize;
    std::vector<std::uint8_t> data;  // the sub-blocks joined
};

struct GifFile {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<Table> tables;  // the global table first when there is one
    std::vector<GifFrame> frames;  // those that carry data
};

// Reads `count` RGB triples at `at`.
bool ReadTable(std::span<const std::uint8_t> file, std::size_t& at, unsigned count, Table& table) {
    // `at` must not be past the end, or the unsigned subtraction would wrap and let the check
    // pass.
    if (file.size() - at < count * 3u) return false;
    // The file stores red, green, blue, while a palette entry starts with blue.
    for (unsigned i = 0; i < count; ++i, at += 3) table.push_back(PaletteEntry{file[at + 2], file[at + 1], file[at], 0});
    return true;
}

// Joins the data sub-blocks at `at` (ending with an empty one); false when they leave the file.
bool ReadSubBlocks(std::span<const std::uint8_t> file, std::size_t& at, std::vector<std::uint8_t>* into) {
    while (true) {
        if (at >= file.size()) return false;
        const unsigned size = file[at++];
        if (size == 0) return true;
        if (file.size() - at < size) return false;
        // A null `into` only moves `at` past the blocks, which is how extensions are skipped.
        if (into) into->insert(into->end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                               file.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
}

std::optional<GifFile> Parse(std::span<const std::uint8_t> file) {
    // The 13 bytes are the signature and the logical screen descriptor, so the fixed reads up to
    // offset 12 need no further checks.
    if (file.size() < 13 || (std::memcmp(file.data(), "GIF87a", 6) != 0 && std::memcmp(file.data(), "GIF89a", 6) != 0))
        return std::nullopt;
    GifFile gif;
    gif.width = ReadLe16(file.data() + 6);
    gif.height = ReadLe16(file.data() + 8);
    const unsigned flags = file[10];
    std::size_t at = 13;
    int globalTable = -1;
    if (flags & 0x80) {
        gif.tables.emplace_back();
        // The low three bits give the table size: 0 means 2 entries, 7 means 256.
        if (!ReadTable(file, at, 2u << (flags & 7), gif.tables.back())) return std::nullopt;
        globalTable = 0;
    }
    int transparent = -1;
    unsigned disposal = 0;
    // Running out of bytes between blocks ends the loop like a trailer does, so a file without one
    // is still accepted.
    while (at < file.size()) {
        const unsigned introducer = file[at++];
        if (introducer == 0x3B) break;  // trailer
        if (introducer == 0x21) {       // extension
            if (at >= file.size()) return std::nullopt;
            const unsigned label = file[at++];
            if (label == 0xF9 && at + 5 < file.size() && file[at] >= 4) {  // graphic control
                // A packed byte of 0x09 gives disposal 2 and, with its lowest bit set, a
                // transparent index taken from the fourth data byte.
                const unsigned packed = file[at + 1];
                disposal = (packed >> 2) & 7;
                transparent = packed & 1 ? file[at + 4] : -1;
            }
            // `at` still points to the first sub-block's size, even after a graphic control was
            // read, so every extension is skipped the same way.
            if (!ReadSubBlocks(file, at, nullptr)) return std::nullopt;
            continue;
        }
        // Ten bytes cover the nine of the descriptor and at least one more for what follows it.
        if (introducer != 0x2C || file.size() - at < 10) return std::nullopt;
        GifFrame frame{ReadLe16(file.data() + at), ReadLe16(file.data() + at + 2), ReadLe16(file.data() + at + 4),
                       ReadLe16(file.data() + at + 6), (file[at + 8] & 0x40) != 0, globalTable, transparent, disposal, 0, {}};
        const unsigned frameFlags = file[at + 8];
        at += 9;
        if (frameFlags & 0x80) {
            gif.tables.emplace_back();
            if (!ReadTable(file, at, 2u << (frameFlags & 7), gif.tables.back())) return std::nullopt;
            // A local table overrides the global one for this frame. Frames refer to tables by
            // index because the vector may move its elements as it grows.
            frame.tableIndex = static_cast<int>(gif.tables.size()) - 1;
        }
        if (at >= file.size()) return std::nullopt;
        frame.minimumCodeSize = file[at++];
        if (!ReadSubBlocks(file, at, &frame.data)) return std::nullopt;
        // Frames without data get no number, so frame numbers and GifFrameCount agree.
        if (!frame.data.empty()) gif.frames.push_back(std::move(frame));
        transparent = -1;  // a graphic control block belongs to the next image only
        disposal = 0;
    }
    return gif;
}

struct Rgba {
    std::uint8_t b, g, r, a;
};

// Draws a frame's pixels on the canvas; false for damaged data.
bool Draw(const GifFile& gif, const GifFrame& frame, std::vector<Rgba>& canvas) {
    if (frame.tableIndex < 0) return false;
    const Table& table = gif.tables[frame.tableIndex];
    // One index per pixel in stored order; the frame's area was limited by DecodeGif before this
    // allocation.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(frame.width) * frame.height, 0);
    if (!DecodeLzw(frame.data, frame.minimumCodeSize, indices)) return false;
    // The stored row order of an interlaced frame: every 8th from 0, every 8th from 4, every 4th
    // from 2, every 2nd from 1.
    std::vector<unsigned> rows;
    if (frame.interlaced) {
        // For 10 rows the order becomes 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so the third stored row is
        // drawn at row 4.
        for (unsigned pass = 0; pass < 4; ++pass) {
            static constexpr unsigned start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (unsigned y = start[pass]; y < frame.height; y += step[pass]) rows.push_back(y);
        }
    } else {
        for (unsigned y = 0; y < frame.height; ++y) rows.push_back(y);
    }
    for (unsigned stored = 0; stored < frame.height; ++stored) {
        const std::uint8_t* in = indices.data() + static_cast<std::size_t>(stored) * frame.width;
        // No bounds check is made here: DecodeGif has already made sure that the frame lies within
        // the canvas.
        Rgba* out = canvas.data() + static_cast<std::size_t>(frame.top + rows[stored]) * gif.width + frame.left;
        for (unsigned x = 0; x < frame.width; ++x) {
            // Tested before the table size, so a transparent index may lie past the table without
            // making the frame damaged.
            if (static_cast<int>(in[x]) == frame.transparent) continue;
            if (in[x] >= table.size()) return false;
            const PaletteEntry& c = table[in[x]];
            out[x] = Rgba{c.blue, c.green, c.red, 255};
        }
    }
    return true;
}

// The picture in 8 bits when one table holds every colour of it.
std::optional<DibImage> AsPaletteImage(const DibImage& picture, const Table& table) {
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    // Filling from the end lets the lowest index win when the table repeats a colour.
    for (std::size_t i = table.size(); i-- > 0;)
        indexOf[table[i].blue | table[i].green << 8 | table[i].red << 16] = static_cast<std::uint8_t>(i);
    auto image = NewDibImage(picture.width, picture.height, 8, table.size());
    if (!image) return std::nullopt;
    image->palette = table;
    // Neighbours mostly share a colour: the last one found is tried first.
    std::uint32_t lastColour = 0xFFFFFFFF;
    // The starting colour has bits above the low 24 set, so no pixel matches it and the first one
    // is looked up.
    std::uint8_t lastIndex = 0;
    for (std::int32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.rowFromTop(y);
        std::uint8_t* out = image->rowFromTop(y);
        for (std::int32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t colour = in[3 * x] | in[3 * x + 1] << 8 | in[3 * x + 2] << 16;
            if (colour != lastColour) {
                const auto found = indexOf.find(colour);
                // One colour outside the table is enough to give up the palette form; the caller
                // then keeps the 24-bit picture.
                if (found == indexOf.end()) return std::nullopt;
                lastColour = colour;
                lastIndex = found->second;
            }
            out[x] = lastIndex;
        }
    }
    return image;
}

} // namespace

std::optional<DibImage> DecodeGif(std::span<const std::uint8_t> file, std::int64_t frameNumber, ColourRef background) {
    const auto gif = Parse(file);
    if (!gif || frameNumber < 0 || frameNumber >= static_cast<std::int64_t>(gif->frames.size())) return std::nullopt;
    // The canvas takes four bytes a pixel, so the limit is tested at 32 bits even though the
    // result has 24 at most.
    if (!FitsPixelLimit(gif->width, gif->height, 32)) return std::nullopt;
    // Every frame up to the one asked is drawn: their areas together stay within the pixel limit,
    // so that a small file of many large, highly compressed frames cannot keep the decoder busy.
    std::uint64_t drawn = 0;
    for (std::int64_t i = 0; i <= frameNumber; ++i) {
        const GifFrame& f = gif->frames[static_cast<std::size_t>(i)];
        if (f.width < 1 || f.height < 1 || f.left + f.width > gif->width || f.top + f.height > gif->height)
            return std::nullopt;
        drawn += std::uint64_t{f.width} * f.height;
        if (drawn > kMaxPixelBytes) return std::nullopt;
    }

    std::vector<Rgba> canvas(static_cast<std::size_t>(gif->width) * gif->height, Rgba{0, 0, 0, 0});
    std::vector<Rgba> saved;  // what a "previous" frame covers, row by row
    // The range check on frameNumber guarantees at least one frame here.
    const int firstTable = gif->frames[0].tableIndex;
    bool oneTable = true;
    for (std::int64_t i = 0; i <= frameNumber; ++i) {
        const GifFrame& f = gif->frames[static_cast<std::size_t>(i)];
        oneTable = oneTable && f.tableIndex == firstTable;
        auto rowOf = [&](unsigned y) { return canvas.begin() + static_cast<std::ptrdiff_t>((f.top + y) * gif->width + f.left); };
        // The copy must be made before drawing, since it is what the rectangle returns to
        // afterwards.
        if (f.disposal == 3) {
            saved.clear();
            for (unsigned y = 0; y < f.height; ++y) saved.insert(saved.end(), rowOf(y), rowOf(y) + f.width);
        }
        if (!Draw(*gif, f, canvas)) return std::nullopt;
        // The frame asked for is shown before its own disposal, so that step is left out for it.
        if (i == frameNumber) break;
        if (f.disposal == 2) {
            for (unsigned y = 0; y < f.height; ++y) std::fill_n(rowOf(y), f.width, Rgba{0, 0, 0, 0});
        } else if (f.disposal == 3) {
            for (unsigned y = 0; y < f.height; ++y)
                std::copy_n(saved.begin() + static_cast<std::ptrdiff_t>(y * f.width), f.width, rowOf(y));
        }
    }

    auto picture = NewDibImage(gif->width, gif->height, 24);
    if (!picture) return std::nullopt;
    for (unsigned y = 0; y < gif->height; ++y) {
        std::uint8_t* out = picture->rowFromTop(static_cast<std::int32_t>(y));
        for (unsigned x = 0; x < gif->width; ++x) {
            const Rgba& p = canvas[static_cast<std::size_t>(y) * gif->width + x];
            // The background keeps red in its low byte and blue at bit 16, the reverse of the
            // pixel's byte order. Untouched canvas pixels have alpha 0.
            out[3 * x] = ComposeOver(p.b, p.a, ComponentOf(background, 16));
            out[3 * x + 1] = ComposeOver(p.g, p.a, ComponentOf(background, 8));
            out[3 * x + 2] = ComposeOver(p.r, p.a, ComponentOf(background, 0));
        }
    }
    // Background showing through counts as a colour too: if it is missing from the table, the
    // picture stays at 24 bits. The index is valid because Draw has refused frames without a
    // table.
    if (oneTable) {
        if (auto paletted = AsPaletteImage(*picture, gif->tables[firstTable])) return paletted;
    }
    return picture;
}

std::int64_t GifFrameCount(std::span<const std::uint8_t> file) {
    const auto gif = Parse(file);
    return gif ? static_cast<std::int64_t>(gif->frames.size()) : 0;
}

} // namespace lumox::image
