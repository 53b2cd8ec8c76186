// The decode table: every sample made with ImageMagick loads to the size and depth expected and
// to the pixels ImageMagick itself decodes (made at test time by make-reference-decodes.sh),
// in both trees.
#include "hostlib/image/image_codecs.h"
#include "hostlib/streams/byte_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lumox::image {
namespace {

// The folders as the C library of this tree opens them (Wine sees the host's root as Z:).
std::string HostPath(const std::string& path) {
#ifdef _WIN32
    return "Z:" + path;
#else
    return path;
#endif
}
const std::string kSamples = HostPath(LUMOX_IMAGE_SAMPLES);
const std::string kReferences = HostPath(LUMOX_IMAGE_REFERENCES);
constexpr ColourRef kBackground = 0xCC6633;  // #3366CC, as the references are composed

struct DecodeCase {
    const char* file;
    unsigned bitCount;
    int tolerance;     // largest difference of a component from ImageMagick's decode
    int page = 0;      // of a TIFF file; of an icon file, the entry ImageMagick decodes
    int width = 23;
    int height = 17;
    int asked = 0;     // the size asked of an icon file
};

class ImageDecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecodeTable, MatchesImageMagick) {
    const DecodeCase& c = GetParam();
    Warnings warnings;
    LoadOptions options;
    options.background = kBackground;
    options.width = c.asked ? c.asked : c.page;
    options.height = c.asked;
    const auto image = LoadImageFile(kSamples + "/" + c.file, options, warnings);
    ASSERT_TRUE(image) << c.file;
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->bitCount, c.bitCount);
    std::string reference = kReferences + "/" + c.file;
    const std::string file = c.file;
    if (file.ends_with(".tif") || file.ends_with(".ico") || file.ends_with(".gif")) reference += "-p" + std::to_string(c.page);
    const auto expected = streams::readBytesFromFile(reference + ".rgb");
    ASSERT_TRUE(expected) << reference;
    ASSERT_EQ(expected->size(), std::size_t(c.width) * c.height * 3);
    int worst = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const PaletteEntry got = PixelColour(*image, x, y);
            const std::uint8_t* want = expected->data() + (y * c.width + x) * 3;
            worst = std::max({worst, std::abs(got.red - want[0]), std::abs(got.green - want[1]),
                              std::abs(got.blue - want[2])});
        }
    }
    EXPECT_LE(worst, c.tolerance) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Samples, ImageDecodeTable, ::testing::Values(
    DecodeCase{"bmp-1bit.bmp", 1, 0},
    DecodeCase{"bmp-4bit.bmp", 4, 0},
    DecodeCase{"bmp-8bit.bmp", 8, 0},
    DecodeCase{"bmp-8bit-rle.bmp", 8, 0},
    DecodeCase{"bmp-24bit.bmp", 24, 0},
    DecodeCase{"bmp-24bit-v5.bmp", 24, 0},
    DecodeCase{"bmp-24bit-topdown.bmp", 24, 0},
    DecodeCase{"bmp-16bit-555.bmp", 24, 0},
    DecodeCase{"bmp-16bit-565.bmp", 24, 0},
    DecodeCase{"bmp-32bit.bmp", 24, 0},
    DecodeCase{"png-grey1.png", 8, 0},
    DecodeCase{"png-grey2.png", 8, 0},
    DecodeCase{"png-grey4.png", 8, 0},
    DecodeCase{"png-grey8.png", 8, 0},
    DecodeCase{"png-grey16.png", 8, 1},  // ImageMagick truncates 16-bit grey, libpng rounds
    DecodeCase{"png-grey-alpha.png", 24, 1},
    DecodeCase{"png-palette1.png", 1, 0},
    DecodeCase{"png-palette2.png", 4, 0},
    DecodeCase{"png-palette4.png", 4, 0},
    DecodeCase{"png-palette8-trns.png", 8, 1},
    DecodeCase{"png-rgb8.png", 24, 0},
    DecodeCase{"png-rgb8-interlaced.png", 24, 0},
    DecodeCase{"png-rgb16.png", 24, 0},
    DecodeCase{"png-rgba8.png", 24, 1},
    DecodeCase{"png-rgba16.png", 24, 1},
    DecodeCase{"jpeg-grey.jpg", 8, 0},
    DecodeCase{"jpeg-rgb.jpg", 24, 0},
    DecodeCase{"jpeg-cmyk.jpg", 24, 1},
    DecodeCase{"tiff-3page.tif", 24, 0, 0},
    DecodeCase{"tiff-3page.tif", 24, 0, 1},
    DecodeCase{"tiff-3page.tif", 24, 0, 2},
    DecodeCase{"tiff-rgba.tif", 24, 1},
    DecodeCase{"tga-type1.tga", 8, 0},
    DecodeCase{"tga-type9.tga", 8, 0},
    DecodeCase{"tga-type2.tga", 24, 0},
    DecodeCase{"tga-type2-topleft.tga", 24, 0},
    DecodeCase{"tga-type2-16bit.tga", 24, 0},
    DecodeCase{"tga-type2-alpha.tga", 24, 1},
    DecodeCase{"tga-type10.tga", 24, 0},
    DecodeCase{"tga-type3.tga", 24, 0},
    DecodeCase{"tga-type11.tga", 24, 0},
    DecodeCase{"pcx-1bit.pcx", 1, 0},
    DecodeCase{"pcx-2plane.pcx", 4, 0},
    DecodeCase{"pcx-4plane.pcx", 4, 0},
    DecodeCase{"pcx-8bit.pcx", 8, 0},
    DecodeCase{"pcx-24bit.pcx", 24, 0},
    DecodeCase{"ico-sizes.ico", 24, 1, 2, 16, 16},          // 16 × 16 unless asked
    DecodeCase{"ico-sizes.ico", 24, 1, 1, 32, 32, 32},
    DecodeCase{"ico-sizes.ico", 24, 1, 0, 48, 48, 40},      // the nearest larger
    DecodeCase{"ico-sizes.ico", 24, 1, 0, 48, 48, 64},      // else the largest
    DecodeCase{"ico-16-palette.ico", 24, 0, 0, 16, 16},
    DecodeCase{"ico-png-entry.ico", 24, 1, 0, 23, 17},
    DecodeCase{"gif-interlaced.gif", 8, 0},
    DecodeCase{"gif-3frame-previous.gif", 8, 0, 0},
    DecodeCase{"gif-3frame-previous.gif", 24, 0, 1},  // over the first, with its local table
    DecodeCase{"gif-3frame-previous.gif", 24, 0, 2},  // the second's rectangle restored first
    DecodeCase{"gif-3frame-background.gif", 8, 0, 0},
    DecodeCase{"gif-3frame-background.gif", 24, 0, 1},  // the first cleared to the background
    DecodeCase{"gif-3frame-background.gif", 24, 0, 2}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        std::string name = info.param.file;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + "_" + std::to_string(info.param.page) + "_" + std::to_string(info.param.asked);
    });

TEST(ImageFrames, CountsFromTheTable) {
    Warnings warnings;
    EXPECT_EQ(ImageFrameCount(kSamples + "/tiff-3page.tif", warnings), 3);
    EXPECT_EQ(ImageFrameCount(kSamples + "/gif-3frame-previous.gif", warnings), 3);
    EXPECT_EQ(ImageFrameCount(kSamples + "/gif-interlaced.gif", warnings), 1);
    EXPECT_EQ(ImageFrameCount(kSamples + "/png-rgb8.png", warnings), 1);
    EXPECT_EQ(ImageFrameCount(kSamples + "/bmp-1bit.BMP", warnings), 1);  // by extension only
    EXPECT_EQ(ImageFrameCount(kSamples + "/picture.xyz", warnings), std::nullopt);
    LoadOptions options;
    options.width = 3;  // a page the file does not have
    EXPECT_FALSE(LoadImageFile(kSamples + "/tiff-3page.tif", options, warnings));
    EXPECT_FALSE(LoadImageFile(kSamples + "/gif-3frame-previous.gif", options, warnings));
    EXPECT_FALSE(LoadImageFile(kSamples + "/png-rgb8.xyz", {}, warnings));
}

} // namespace
} // namespace lumox::image
