// Hand-made DIB variants ImageMagick does not write: the core header, RLE4 with its moves and
// absolute runs, 16 bits without masks, and the packed DIB of an image read back.
#include "hostlib/image/bmp_codec.h"
#include "hostlib/image/packed_dib.h"
#include "hostlib/image/tests/image_test_files.h"

#include <gtest/gtest.h>

namespace lumox::image {
namespace {

using namespace testing;

TEST(BmpDecode, CoreHeaderWithTriplePalette) {
    // 12-byte header: width 3, height 2, 1 plane, 1 bit; a two-entry RGBTRIPLE palette.
    Bytes file{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 12 + 6, 0, 0, 0,
               12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 1, 0,
               10, 20, 30, 200, 210, 220,
               0b10100000, 0, 0, 0,   // bottom row: 1 0 1
               0b01000000, 0, 0, 0};  // top row: 0 1 0
    const auto image = DecodeBmp(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitCount, 1);
    EXPECT_EQ(PixelColour(*image, 0, 1), (PaletteEntry{200, 210, 220, 0}));
    EXPECT_EQ(PixelColour(*image, 1, 1), (PaletteEntry{10, 20, 30, 0}));
    EXPECT_EQ(PixelColour(*image, 1, 0), (PaletteEntry{200, 210, 220, 0}));
}

TEST(BmpDecode, Rle4RunsMovesAndAbsoluteBlocks) {
    InfoHeader h{.width = 6, .height = 3, .bitCount = 4, .compression = kBiRle4, .colourCount = 6};
    const Bytes rle{
        4, 0x12,           // bottom row: 1 2 1 2
        0, 3, 0x34, 0x50,  // absolute: 3 4 5 (padded to a word)
        0, 0,              // end of line
        0, 2, 2, 1,        // move right 2 and up 1: row 2, x 2
        2, 0x55,           // 5 5 at x 2..3
        0, 1};             // end of bitmap
    const auto image = DecodeBmp(BmpFile(h, Join({GreyPalette(6), rle}), 6 * 4));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitCount, 4);
    const int bottom[6] = {1, 2, 1, 2, 3, 4};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelColour(*image, x, 2).red, bottom[x] * 40) << x;
    EXPECT_EQ(PixelColour(*image, 1, 1).red, 0);  // skipped by the move
    EXPECT_EQ(PixelColour(*image, 2, 0).red, 5 * 40);
    EXPECT_EQ(PixelColour(*image, 3, 0).red, 5 * 40);
}

TEST(BmpDecode, SixteenBitsWithoutMasksAre555) {
    InfoHeader h{.width = 1, .height = 1, .bitCount = 16};
    const auto image = DecodeBmp(BmpFile(h, {0x1F, 0x7C, 0, 0}, 0));  // red 31, green 0, blue 31
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitCount, 24);
    EXPECT_EQ(PixelColour(*image, 0, 0), (PaletteEntry{255, 0, 255, 0}));
}

TEST(BmpDecode, PackedDibOfAnImageReadsBackAlike) {
    for (const char* name : {"bmp-4bit.bmp", "bmp-8bit.bmp", "bmp-24bit.bmp", "bmp-1bit.bmp"}) {
        const auto image = DecodeBmp(ReadSample(name));
        ASSERT_TRUE(image) << name;
        const auto again = ImageFromDib(PackedDibOf(*image));
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(again->bitCount, image->bitCount);
        EXPECT_EQ(again->palette, image->palette);
        EXPECT_EQ(again->pixels, image->pixels) << name;
        // And as a BMP file.
        const auto file = DecodeBmp(EncodeBmp(*image));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->pixels, image->pixels) << name;
    }
}

} // namespace
} // namespace lumox::image
