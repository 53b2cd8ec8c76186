// Damaged and hostile files: each is written to a file and loaded as Image.load does, and must
// give none at once — no crash, no read outside the file, no write outside the pixel block, no
// huge allocation (the sanitizers of the native tree watch the first two) — or, for a JPEG file
// cut in its scan, libjpeg's filled-in picture.
#include "hostlib/image/image_codecs.h"
#include "hostlib/image/tests/image_test_files.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace lumox::image {
namespace {

using namespace testing;

// `keep` is held to the size there is, since resize() to a larger number would pad with zeros. An
// unreadable sample comes in empty and goes out empty.
Bytes Cut(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Overwrites bytes at `at`.
Bytes Patch(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // `0u - (crc & 1)` is all ones when the bit shifted out is 1 and zero when it is 0, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG sample whose IHDR claims another size, with the chunk's CRC made right again.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = ReadSample("png-rgb8.png");
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        png[at] = v >> 24; png[at + 1] = v >> 16; png[at + 2] = v >> 8; png[at + 3] = v;
    };
    put32(16, width);
    put32(20, height);
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, and lies
    // right after them at 12 + 17 = 29. It has to be computed after both sizes are in; with the
    // old one the file would be refused as png_bad_crc is, and the size limits would not be tried.
    put32(29, Crc(png.data() + 12, 17));
    return png;
}

// The sample JPEG with its SOF0 frame size replaced.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = ReadSample("jpeg-rgb.jpg");
    // Searches byte by byte from behind the two-byte start marker, not segment by segment, and
    // takes a baseline (C0) or a progressive (C2) frame header. The bound of i + 9 keeps the four
    // patched bytes, i + 5 to i + 8, inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // After the marker come a two-byte length and one byte of precision, hence + 5. Height
            // stands before width, both high byte first: 65000 is 0xFDE8 and goes in as FD E8.
            return Patch(jpeg, i + 5, {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                                       static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width)});
        }
    }
    return {};
}

// The position of the first TIFF directory's width tag value (tag 256, SHORT or LONG).
Bytes TiffClaimingWidth(std::uint32_t width) {
    // Returns the whole file with the width of its first directory replaced. The reads are
    // little-endian, so the sample has to be in that byte order; the directory's offset stands at
    // 4, and a two-byte count precedes the entries.
    Bytes tiff = ReadSample("tiff-3page.tif");
    const std::uint32_t ifd = ReadLe32(tiff.data() + 4);
    const unsigned count = ReadLe16(tiff.data() + ifd);
    for (unsigned i = 0; i < count; ++i) {
        // An entry takes 12 bytes: tag (2), type (2), count (4) and value (4). With the directory
        // at 8, entry 1 starts at 8 + 2 + 12 = 22, its type at 24 and its value at 30.
        const std::size_t entry = ifd + 2 + 12 * i;
        if (ReadLe16(tiff.data() + entry) == 256) {
            // As a LONG, whatever the sample used.
            tiff = Patch(tiff, entry + 2, {4, 0, 1, 0, 0, 0});
            return Patch(tiff, entry + 8, {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                                           static_cast<std::uint8_t>(width >> 16), static_cast<std::uint8_t>(width >> 24)});
        }
    }
    return {};
}

void Put16(Bytes& b, std::size_t at, std::uint32_t v) { b[at] = static_cast<std::uint8_t>(v); b[at + 1] = static_cast<std::uint8_t>(v >> 8); }
void Put32(Bytes& b, std::size_t at, std::uint32_t v) { Put16(b, at, v & 0xFFFF); Put16(b, at + 2, v >> 16); }

// A placeable WMF of a header and the end record only: box (0, 0)–(right, bottom) in `perInch`
// units an inch, its METAHEADER claiming `words` words (the file holds 12).
Bytes PlaceableWmf(std::int16_t right, std::int16_t bottom, std::uint16_t perInch, std::uint32_t words = 12) {
    // 22 bytes of placeable header, then 18 of METAHEADER and 6 of end record: those last 24 are
    // the 12 words that `words` counts. What is not set below stays 0, among it the box's left and
    // top at 6 and 8 and the header's checksum at 20; the twin test below expects the file to load
    // like that.
    Bytes wmf(22 + 24, 0);
    Put32(wmf, 0, 0x9AC6CDD7);
    Put16(wmf, 10, static_cast<std::uint16_t>(right));
    Put16(wmf, 12, static_cast<std::uint16_t>(bottom));
    Put16(wmf, 14, perInch);
    Put16(wmf, 22, 1);       // mtType: in memory
    Put16(wmf, 24, 9);       // mtHeaderSize
    Put16(wmf, 26, 0x300);   // mtVersion
    Put32(wmf, 28, words);   // mtSize
    Put32(wmf, 34, 3);       // mtMaxRecord
    Put32(wmf, 40, 3);       // the end record: 3 words, function 0
    return wmf;
}

// An EMF of its header and the end record: frame (0, 0)–(right, bottom) in hundredths of a
// millimetre; nSize and nBytes as given (the file holds 108 bytes).
Bytes Emf(std::int32_t right, std::int32_t bottom, std::uint32_t headerSize = 88, std::uint32_t bytes = 108) {
    // 88 bytes of header record and 20 of end record, the two that offset 52 counts. The frame's
    // left and top at 24 and 28 stay 0. The usual 2646 × 1588 is about 1.04 × 0.63 inch, or 100 ×
    // 60 units at 96 an inch, the box of the well-formed WMF.
    Bytes emf(108, 0);
    Put32(emf, 0, 1);  // EMR_HEADER
    Put32(emf, 4, headerSize);
    Put32(emf, 32, static_cast<std::uint32_t>(right));
    Put32(emf, 36, static_cast<std::uint32_t>(bottom));
    Put32(emf, 40, 0x464D4520);
    Put32(emf, 44, 0x10000);
    Put32(emf, 48, bytes);
    Put32(emf, 52, 2);
    Put32(emf, 88, 14);  // EMR_EOF
    Put32(emf, 92, 20);
    Put32(emf, 100, 16);
    Put32(emf, 104, 20);
    return emf;
}

// One file to load. `make` is called in the test body and not while the table is built, so a
// sample is read when its case runs. `name` goes into both the test's name and the temporary
// file's, so it has to be unique and made of letters, digits and underscores.
struct MalformedCase {
    const char* name;
    const char* extension;
    std::function<Bytes()> make;
    bool partial = false;  // a defined partial result instead of none
    // Handed to the loader as LoadOptions::width; counted from 0, so 19 is the last of 20 frames.
    std::int64_t frame = 0;
};

// Two rows of four bytes, which need no padding, behind a palette of two entries: the cases pass 8
// as the pixel offset because 2 × 4 palette bytes come first, and 0 and 1 are the valid indices.
const InfoHeader k8Bit{.width = 4, .height = 2, .bitCount = 8, .colourCount = 2};
const InfoHeader kRle8{.width = 4, .height = 2, .bitCount = 8, .compression = kBiRle8, .colourCount = 2};

const MalformedCase kCases[] = {
    {"bmp_huge_claim", ".bmp", [] { return BmpFile({.width = 60000, .height = 60000}, {}, 0); }},
    {"bmp_huge_top_down", ".bmp", [] { return BmpFile({.width = 60000, .height = -60000}, {}, 0); }},
    {"bmp_rows_past_file", ".bmp", [] { return BmpFile({.width = 100, .height = 100}, Bytes(500, 7), 0); }},
    {"bmp_header_size_past_file", ".bmp", [] { return BmpFile({.size = 124}, Bytes(8, 0), 0); }},
    {"bmp_unknown_header_size", ".bmp", [] { return BmpFile({.size = 41}, Bytes(32, 0), 0); }},
    {"bmp_pixel_offset_past_file", ".bmp", [] { return BmpFile({}, Bytes(16, 0), 5000); }},
    {"bmp_zero_width", ".bmp", [] { return BmpFile({.width = 0}, Bytes(16, 0), 0); }},
    {"bmp_two_planes", ".bmp", [] { return BmpFile({.planes = 2}, Bytes(24, 0), 0); }},
    {"bmp_seven_bits", ".bmp", [] { return BmpFile({.bitCount = 7}, Bytes(24, 0), 0); }},
    {"bmp_palette_too_large", ".bmp", [] { return BmpFile({.bitCount = 8, .colourCount = 257}, Bytes(2000, 0), 0); }},
    {"bmp_palette_past_file", ".bmp", [] { return BmpFile({.bitCount = 8, .colourCount = 200}, Bytes(40, 0), 0); }},
    {"bmp_index_past_palette", ".bmp", [] { return BmpFile(k8Bit, Join({GreyPalette(2), {0, 1, 5, 0, 1, 1, 1, 1}}), 8); }},
    {"bmp_zero_mask", ".bmp", [] {
         // Red is 0xF800, green 0x07E0 and blue 0. The 12 mask bytes and the one row of two 16-bit
         // pixels are complete, so the empty blue mask is what is wrong.
         return BmpFile({.width = 2, .height = 1, .bitCount = 16, .compression = kBiBitfields},
                        {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, 12);
     }},
    {"bmp_mask_with_holes", ".bmp", [] {
         // Red is 0x0F0F, two groups of four bits with a gap between them; green 0xF000 and blue
         // 0xFF0000 are unbroken and overlap nothing.
         return BmpFile({.width = 2, .height = 1, .bitCount = 32, .compression = kBiBitfields},
                        {0x0F, 0x0F, 0, 0, 0, 0xF0, 0, 0, 0, 0, 0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 12);
     }},
    {"bmp_bitfields_at_24_bits", ".bmp", [] {
         return BmpFile({.width = 1, .height = 1, .compression = kBiBitfields}, Bytes(16, 0xFF), 12);
     }},
    {"bmp_rle_run_past_row", ".bmp", [] { return BmpFile(kRle8, Join({GreyPalette(2), {9, 1, 0, 1}}), 8); }},
    {"bmp_rle_absolute_past_row", ".bmp", [] {
         return BmpFile(kRle8, Join({GreyPalette(2), {0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}}), 8);
     }},
    {"bmp_rle_rows_past_image", ".bmp", [] {
         return BmpFile(kRle8, Join({GreyPalette(2), {0, 0, 0, 0, 2, 1, 0, 1}}), 8);
     }},
    {"bmp_rle_move_past_image", ".bmp", [] { return BmpFile(kRle8, Join({GreyPalette(2), {0, 2, 1, 9, 0, 1}}), 8); }},
    {"bmp_rle_absolute_past_file", ".bmp", [] { return BmpFile(kRle8, Join({GreyPalette(2), {0, 4, 1}}), 8); }},
    {"bmp_rle_without_end", ".bmp", [] { return BmpFile(kRle8, Join({GreyPalette(2), {4, 1, 0, 0, 4, 1}}), 8); }},
    {"bmp_rle_index_past_palette", ".bmp", [] { return BmpFile(kRle8, Join({GreyPalette(2), {4, 7, 0, 1}}), 8); }},
    {"bmp_rle4_run_past_row", ".bmp", [] {
         return BmpFile({.width = 4, .height = 1, .bitCount = 4, .compression = kBiRle4, .colourCount = 2},
                        Join({GreyPalette(2), {12, 0x11, 0, 1}}), 8);
     }},
    {"bmp_rle_top_down", ".bmp", [] {
         // The negative height means top-down rows, which BMP does not allow with RLE. The run of
         // four fills its row exactly and the end code is there.
         return BmpFile({.width = 4, .height = -2, .bitCount = 8, .compression = kBiRle8, .colourCount = 2},
                        Join({GreyPalette(2), {4, 1, 0, 1}}), 8);
     }},
    {"bmp_cut_in_header", ".bmp", [] { return Cut(ReadSample("bmp-24bit.bmp"), 30); }},
    {"bmp_cut_in_rows", ".bmp", [] { return Cut(ReadSample("bmp-24bit.bmp"), 600); }},
    {"png_cut", ".png", [] { return Cut(ReadSample("png-rgb8.png"), 300); }},
    {"png_cut_interlaced", ".png", [] { return Cut(ReadSample("png-rgb8-interlaced.png"), 400); }},
    {"png_bad_crc", ".png", [] { return Patch(ReadSample("png-rgb8.png"), 29, {0, 0, 0, 0}); }},
    {"png_huge_claim", ".png", [] { return PngClaiming(100000, 100000); }},
    {"png_over_pixel_limit", ".png", [] { return PngClaiming(16000, 16000); }},
    {"png_signature_only", ".png", [] { return Cut(ReadSample("png-rgb8.png"), 8); }},
    {"jpeg_header_only", ".jpg", [] { return Cut(ReadSample("jpeg-rgb.jpg"), 200); }},
    {"jpeg_huge_claim", ".jpg", [] { return JpegClaiming(65000, 65000); }},
    {"jpeg_cut_in_scan", ".jpg", [] { return Cut(ReadSample("jpeg-rgb.jpg"), 700); }, true},
    {"tiff_cut", ".tif", [] { return Cut(ReadSample("tiff-3page.tif"), 400); }},
    {"tiff_huge_width", ".tif", [] { return TiffClaimingWidth(4000000); }},
    {"tiff_header_only", ".tif", [] { return Cut(ReadSample("tiff-3page.tif"), 8); }},
    {"tga_huge_claim", ".tga", [] { return Patch(ReadSample("tga-type2.tga"), 12, {0xFF, 0xFF, 0xFF, 0xFF}); }},
    {"tga_rows_past_file", ".tga", [] { return Cut(ReadSample("tga-type2.tga"), 600); }},
    {"tga_rle_run_past_row", ".tga", [] {
         // 0x82 is a run packet, its length the low seven bits plus one. The picture has 2 × 2
         // pixels, so three would fit into it as a whole: what is crossed is the end of the row.
         return Bytes{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 0x82, 1, 2, 3};  // 3 pixels in a row of 2
     }},
    {"tga_rle_cut", ".tga", [] { return Cut(ReadSample("tga-type10.tga"), 300); }},
    {"tga_index_past_map", ".tga", [] {
         return Bytes{0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 1, 2, 3, 4, 5, 6, 9};
     }},
    {"tga_map_past_file", ".tga", [] { return Cut(ReadSample("tga-type1.tga"), 100); }},
    {"tga_sixteen_bit_indices", ".tga", [] { return Patch(ReadSample("tga-type1.tga"), 16, {16}); }},
    {"pcx_cut", ".pcx", [] { return Cut(ReadSample("pcx-24bit.pcx"), 400); }},
    {"pcx_huge_claim", ".pcx", [] { return Patch(ReadSample("pcx-24bit.pcx"), 8, {0xFF, 0xFF, 0xFF, 0xFF}); }},
    {"pcx_line_too_short", ".pcx", [] { return Patch(ReadSample("pcx-24bit.pcx"), 66, {2, 0}); }},
    {"pcx_run_past_line", ".pcx", [] {
         Bytes pcx = Cut(ReadSample("pcx-4plane.pcx"), 128);
         pcx.insert(pcx.end(), {0xFF, 0x00, 0xFF, 0x00});  // 63-byte runs in a 16-byte line
         return pcx;
     }},
    {"pcx_without_palette", ".pcx", [] {
         Bytes pcx = ReadSample("pcx-8bit.pcx");
         // A 256-colour palette ends the file: 256 × 3 = 768 bytes with a marker byte before them,
         // 769 from the end. Clearing the marker leaves the file's length as it was.
         pcx[pcx.size() - 769] = 0;
         return pcx;
     }},
    {"pcx_five_planes", ".pcx", [] { return Patch(ReadSample("pcx-4plane.pcx"), 65, {5}); }},
    {"ico_entry_past_file", ".ico", [] { return Patch(ReadSample("ico-16-palette.ico"), 18, {0xF0, 0xFF, 0, 0}); }},
    {"ico_size_past_file", ".ico", [] { return Patch(ReadSample("ico-16-palette.ico"), 14, {0xF0, 0xFF, 0, 0}); }},
    {"ico_mask_cut", ".ico", [] {
         Bytes ico = ReadSample("ico-16-palette.ico");
         return Patch(Cut(ico, ico.size() - 40), 14, {static_cast<std::uint8_t>(ico.size() - 62), 0, 0, 0});
     }},
    {"ico_odd_dib_height", ".ico", [] { return Patch(ReadSample("ico-16-palette.ico"), 22 + 8, {31, 0, 0, 0}); }},
    {"ico_directory_past_file", ".ico", [] { return Patch(Cut(ReadSample("ico-16-palette.ico"), 20), 4, {9, 0}); }},
    {"ico_png_entry_cut", ".ico", [] { return Cut(ReadSample("ico-png-entry.ico"), 300); }},
    {"ico_png_entry_over_256", ".ico", [] {
         // The entry's PNG claims 257 pixels of width, with its header's checksum made right.
         Bytes ico = Patch(ReadSample("ico-png-entry.ico"), 22 + 16, {0, 0, 1, 1});
         // The PNG starts at 22, behind the 6-byte directory header and its one 16-byte entry; the
         // offsets added to that are those of PngClaiming. With the old checksum the PNG would be
         // refused for that and not for its width of 0x0101.
         const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, ico.data() + 22 + 12, 17));
         return Patch(ico, 22 + 29, {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
                                     static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)});
     }},
    {"gif_cut", ".gif", [] { return Cut(ReadSample("gif-3frame-previous.gif"), 200); }},
    {"gif_huge_screen", ".gif", [] { return Patch(ReadSample("gif-interlaced.gif"), 6, {0xFF, 0xFF, 0xFF, 0xFF}); }},
    {"gif_frame_outside_screen", ".gif", [] { return Patch(ReadSample("gif-interlaced.gif"), 6, {10, 0, 10, 0}); }},
    {"gif_code_past_table", ".gif", [] {
         // 1 × 1, two colours, minimum code size 2: clear (4), then code 7 before the table has it.
         return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x3C, 0x00, 0, 0x3B};
     }},
    {"gif_minimum_code_size_12", ".gif", [] {
         // GIF codes have at most 12 bits, and the first ones are read with one bit more than the
         // minimum size: 12 would ask for 13.
         return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 12, 1, 0, 0, 0x3B};
     }},
    {"gif_index_past_table", ".gif", [] {
         // Code 3 is index 3 of a two-entry table (minimum code size 2 allows indices 0..3).
         return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x1C, 0x01, 0, 0x3B};
     }},
    {"gif_without_table", ".gif", [] {
         // Neither the screen's flag byte nor the frame's announces a colour table. The data is in
         // order, clear (4), index 0 and end (5) in three-bit codes, so the refusal is for the
         // missing colours.
         return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0,
                      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
     }},
    {"gif_many_large_frames", ".gif", [] {
         // A 4000 × 4000 screen and 20 frames covering it, each a few bytes of data: drawing them all
         // would pass the pixel limit, so even the last is refused.
         Bytes gif{'G', 'I', 'F', '8', '9', 'a', 0xA0, 0x0F, 0xA0, 0x0F, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
         // 0x0FA0 is 4000, so each of these 15-byte frames claims 16 million pixels and the 20
         // together 320 million. The trailer after the loop completes the file.
         for (int i = 0; i < 20; ++i)
             gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 0xA0, 0x0F, 0xA0, 0x0F, 0, 2, 2, 0x44, 0x01, 0});
         gif.push_back(0x3B);
         return gif;
     }, false, 19},
    {"garbage_bmp", ".bmp", [] { return Bytes(300, 0xA5); }},
    {"garbage_png", ".png", [] { return Bytes(300, 0xA5); }},
    {"garbage_jpeg", ".jpeg", [] { return Bytes(300, 0xA5); }},
    {"garbage_tiff", ".tiff", [] { return Bytes(300, 0xA5); }},
    {"garbage_tga", ".tga", [] { return Bytes(300, 0xA5); }},
    {"garbage_pcx", ".pcx", [] { return Bytes(300, 0x0A); }},
    {"garbage_ico", ".ico", [] { return Bytes(300, 0); }},
    {"garbage_gif", ".gif", [] { return Bytes(300, 0x47); }},
    {"empty_png", ".png", [] { return Bytes{}; }},
    {"wmf_records_past_file", ".wmf", [] { return PlaceableWmf(100, 60, 96, 5000); }},
    {"wmf_empty_box", ".wmf", [] { return PlaceableWmf(0, 60, 96); }},
    {"wmf_no_units_per_inch", ".wmf", [] { return PlaceableWmf(100, 60, 0); }},
    {"wmf_box_past_pixel_limit", ".wmf", [] { return PlaceableWmf(30000, 30000, 1); }},
    {"wmf_without_placeable_header_or_size", ".wmf", [] {
         // Drops the 22 placeable bytes, and with them the box and its units. The frame of this
         // case is 0, so the width in the load options gives no size either.
         const Bytes placeable = PlaceableWmf(100, 60, 96);
         return Bytes(placeable.begin() + 22, placeable.end());
     }},
    {"emf_bytes_past_file", ".emf", [] { return Emf(2646, 1588, 88, 5000); }},
    {"emf_header_past_bytes", ".emf", [] { return Emf(2646, 1588, 200, 108); }},
    {"emf_header_too_small", ".emf", [] { return Emf(2646, 1588, 40, 108); }},
    {"emf_empty_frame", ".emf", [] { return Emf(0, 1588); }},
    {"emf_frame_past_pixel_limit", ".emf", [] { return Emf(2000000000, 2000000000); }},
    {"emf_wrong_signature", ".emf", [] { return Patch(Emf(2646, 1588), 40, {'X'}); }},
};

class MalformedImage : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedImage, GivesNoImage) {
    const MalformedCase& c = GetParam();
    const Bytes bytes = c.make();
    // A cut of an unreadable sample, or a JPEG without a frame header, comes out empty. An empty
    // file is refused as well, so without this check such a case would pass and prove nothing;
    // empty_png alone is meant to be empty.
    ASSERT_FALSE(bytes.empty() && std::string(c.name) != "empty_png") << "the case could not be made";
    const auto path = std::filesystem::temp_directory_path() /
                      ("lumox-malformed-" + std::to_string(std::random_device{}()) + "-" + c.name + c.extension);
    ASSERT_TRUE(streams::saveBytesToFile(path.string(), bytes));
    Warnings warnings;
    LoadOptions options;
    options.width = c.frame;
    const auto image = LoadImageFile(path.string(), options, warnings);
    // Removed before the checks, since a failing ASSERT leaves the function at once and the file
    // would stay behind.
    std::filesystem::remove(path);
    // Only the JPEG cut in its scan gets here: it must give a picture and also report that
    // something was wrong.
    if (c.partial) {
        ASSERT_TRUE(image) << c.name;
        EXPECT_FALSE(warnings.empty()) << "a partial picture comes with libjpeg's warning";
    } else {
        EXPECT_FALSE(image) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedImage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

#ifdef _WIN32
// The metafile cases above are refused for what they break: their well-formed twins load.
TEST(MalformedMetafile, WellFormedTwinsLoad) {
    // The makers' default sizes match their files: 12 words for 24 bytes, 108 bytes for 108. If
    // the loader refused these too, the metafile cases above would prove nothing about the checks
    // they aim at.
    const std::pair<const char*, Bytes> twins[] = {{".wmf", PlaceableWmf(100, 60, 96)}, {".emf", Emf(2646, 1588)}};
    for (const auto& [extension, bytes] : twins) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("lumox-metafile-twin-" + std::to_string(std::random_device{}()) + extension);
        ASSERT_TRUE(streams::saveBytesToFile(path.string(), bytes));
        Warnings warnings;
        const auto image = LoadImageFile(path.string(), LoadOptions{}, warnings);
        std::filesystem::remove(path);
        ASSERT_TRUE(image) << extension;
        EXPECT_EQ(image->bitCount, 24) << extension;
    }
}
#endif

} // namespace
} // namespace lumox::image
