// The filter table: small fixed images, one filter each, its result and the pixels it leaves
// (computed by hand from the definitions), run through the class as a script calls them; and the
// format restrictions that must give false and leave the image as it was.
#include "hostlib/image/geometry.h"
#include "hostlib/image/image_class.h"
#include "hostlib/image/image_codecs.h"
#include "hostlib/image/tests/image_test_files.h"
#include "hostlib/testing/host_class_test.h"

#include <string>
#include <vector>

namespace lumox {
namespace {

using image::DibImage;
using image::PaletteEntry;

struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};

// A 24-bit image of `width` columns from pixels given top row first.
DibImage Picture(int width, const std::vector<Bgr>& pixels) {
    const int height = static_cast<int>(pixels.size()) / width;
    DibImage image = *image::NewDibImage(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Bgr& p = pixels[y * width + x];
            std::uint8_t* q = image.rowFromTop(y) + 3 * x;
            q[0] = static_cast<std::uint8_t>(p.b);
            q[1] = static_cast<std::uint8_t>(p.g);
            q[2] = static_cast<std::uint8_t>(p.r);
        }
    return image;
}

// An 8-bit image 2 × 1 whose pixels index entries 1 and 0 of a two-entry palette.
DibImage PaletteImage() {
    DibImage image = *image::NewDibImage(2, 1, 8, 2);
    image.palette = {PaletteEntry{0, 100, 250, 0}, PaletteEntry{10, 20, 30, 0}};
    image.rowFromTop(0)[0] = 1;
    image.rowFromTop(0)[1] = 0;
    return image;
}

std::vector<Bgr> Pixels(const DibImage& image) {
    std::vector<Bgr> out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const PaletteEntry c = image::PixelColour(image, x, y);
            out.push_back({c.blue, c.green, c.red});
        }
    return out;
}

const Bgr A{0, 100, 250};
const Bgr B{10, 20, 30};
const Bgr C{200, 150, 100};
// 3 × 3 with a bright centre: the convolutions change the centre alone.
const std::vector<Bgr> kSquare{{10, 10, 10}, {20, 20, 20}, {30, 30, 30},
                               {40, 40, 40}, {200, 100, 50}, {60, 60, 60},
                               {70, 70, 70}, {80, 80, 80}, {90, 90, 90}};

struct FilterCase {
    const char* call;           // the member call on `i`
    DibImage (*image)();        // the image before
    bool result;
    int width;                  // the image after
    std::vector<Bgr> pixels;    // top row first; empty: unchanged
    int bitCount = 24;
};

DibImage Row3() { return Picture(3, {A, B, C}); }
DibImage Row2() { return Picture(2, {A, B}); }
DibImage Column2() { return Picture(1, {A, B}); }
DibImage Square() { return Picture(3, kSquare); }
DibImage Red() { return Picture(1, {{0, 0, 255}}); }

const FilterCase kFilters[] = {
    {"mirror()", Row3, true, 3, {C, B, A}},
    {"flip()", Column2, true, 1, {B, A}},
    {"rotate90()", Row2, true, 1, {A, B}},      // clockwise: the left pixel goes to the top
    {"rotate270()", Row2, true, 1, {B, A}},
    {"zoom(4, 1)", Row2, true, 4, {A, A, B, B}},
    {"zoom(1.9, 1.2)", Row2, true, 1, {A}},    // doubles truncated
    {"zoom(0, 5)", Row2, false, 2, {}},
    {"zoom(-3, 5)", Row2, false, 2, {}},
    {"zoom(1e12, 1e12)", Row2, false, 2, {}},
    {"crop(1, 0, 5, 5)", Row3, true, 2, {B, C}},  // cut to the image
    {"crop(1, 1, 2, 2)", Square, true, 2, {{200, 100, 50}, {60, 60, 60}, {80, 80, 80}, {90, 90, 90}}},
    {"crop(-4, -4, 2, 9)", Square, true, 2, {{10, 10, 10}, {20, 20, 20}, {40, 40, 40}, {200, 100, 50},
                                             {70, 70, 70}, {80, 80, 80}}},
    {"crop(3, 0, 2, 2)", Square, false, 3, {}},
    {"crop(0, 0, 1, 2)", Square, false, 3, {}},
    {"adjustRGB(300, -20, 10)", Row2, true, 2, {{0, 80, 255}, {20, 0, 255}}},
    {"adjustBrightness(10)", Row2, true, 2, {{10, 110, 255}, {20, 30, 40}}},
    {"adjustBrightness(0.5)", Row2, true, 2, {{0, 50, 125}, {5, 10, 15}}},
    {"adjustBrightness(-1e300)", Row2, true, 2, {{0, 0, 0}, {0, 0, 0}}},
    {"adjustContrast(200)", Row2, true, 2, {{0, 72, 255}, {0, 0, 0}}},
    {"adjustContrast(100)", Row2, true, 2, {}},
    {"adjustHS(0, 0)", Row2, true, 2, {}},
    {"adjustHS(100, 0)", Row2, true, 2, {{125, 125, 125}, {20, 20, 20}}},  // no saturation: grey of the lightness
    {"invert()", Row2, true, 2, {{255, 155, 5}, {245, 235, 225}}},
    {"toGray()", Red, true, 1, {{76, 76, 76}}},
    {"to24Bits()", Red, true, 1, {}},
    {"blur()", Square, true, 3, {kSquare[0], kSquare[1], kSquare[2], kSquare[3], {66, 55, 50}, kSquare[5],
                                 kSquare[6], kSquare[7], kSquare[8]}},
    {"blurGauss()", Square, true, 3, {kSquare[0], kSquare[1], kSquare[2], kSquare[3], {87, 62, 50}, kSquare[5],
                                      kSquare[6], kSquare[7], kSquare[8]}},
    {"sharpen()", Square, true, 3, {kSquare[0], kSquare[1], kSquare[2], kSquare[3], {255, 255, 50}, kSquare[5],
                                    kSquare[6], kSquare[7], kSquare[8]}},
    {"emboss()", Row2, true, 2, {{255, 255, 255}, {128, 128, 128}}},  // 290 / 3 × 2 + 128, clamped
    {"emboss(1)", Row2, true, 2, {{224, 224, 224}, {128, 128, 128}}},
    {"emboss(-1)", Row2, true, 2, {{32, 32, 32}, {128, 128, 128}}},
    // Palette images: the colour filters change the palette; the convolutions refuse them.
    {"invert()", PaletteImage, true, 2, {{245, 235, 225}, {255, 155, 5}}, 8},
    {"toGray()", PaletteImage, true, 2, {{21, 21, 21}, {134, 134, 134}}, 8},
    {"to24Bits()", PaletteImage, true, 2, {B, A}, 24},
    {"mirror()", PaletteImage, true, 2, {A, B}, 8},
    {"blur()", PaletteImage, false, 2, {}, 8},
    {"blurGauss()", PaletteImage, false, 2, {}, 8},
    {"sharpen()", PaletteImage, false, 2, {}, 8},
    {"emboss()", PaletteImage, false, 2, {}, 8},
};

class ImageFilterTest : public lumox::testing::HostClassTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ImageFilterTest, GivesTheExpectedPixels) {
    const FilterCase& c = GetParam();
    const DibImage before = c.image();
    Global("i") = NewImageValue(*engine, before);
    const auto outcome = RunScript(std::string("i.") + c.call);
    ASSERT_TRUE(outcome.ran) << outcome.error;
    EXPECT_EQ(outcome.last, c.result ? "true" : "false") << c.call;
    const DibImage* after = ImageOfValue(Global("i"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->width, c.width) << c.call;
    EXPECT_EQ(after->bitCount, c.bitCount) << c.call;
    if (c.pixels.empty()) {
        EXPECT_EQ(after->pixels, before.pixels) << c.call << " changed the image";
        EXPECT_EQ(after->palette, before.palette) << c.call;
    } else {
        EXPECT_EQ(Pixels(*after), c.pixels) << c.call;
    }
    // What the user keeps: the image saved as BMP reads back alike.
    ASSERT_EQ(RunScript("i.save(workFolder + 'filtered.bmp')").last, "true");
    image::Warnings warnings;
    const auto saved = image::LoadImageFile(PathOf("filtered.bmp"), {}, warnings);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Pixels(*saved), Pixels(*after)) << c.call;
    EXPECT_EQ(saved->bitCount, after->bitCount) << c.call;
}

INSTANTIATE_TEST_SUITE_P(Filters, ImageFilterTest, ::testing::ValuesIn(kFilters),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             std::string name = std::to_string(info.index) + "_" + info.param.call;
                             for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The sub-byte formats: mirror, the rotations, zoom and crop work on them through 8 bits; flip
// keeps them.
TEST(ImageFilterFormats, SubBytePicturesKeepTheirColours) {
    image::Warnings warnings;
    const auto sample = image::LoadImageFile(image::testing::SamplePath("bmp-4bit.bmp"), {}, warnings);
    ASSERT_TRUE(sample);
    DibImage flipped = *sample;
    ASSERT_TRUE(image::Flip(flipped));
    EXPECT_EQ(flipped.bitCount, 4);
    DibImage mirrored = *sample;
    ASSERT_TRUE(image::Mirror(mirrored));
    EXPECT_EQ(mirrored.bitCount, 8);
    for (int y = 0; y < sample->height; ++y)
        for (int x = 0; x < sample->width; ++x) {
            EXPECT_EQ(image::PixelColour(flipped, x, y), image::PixelColour(*sample, x, sample->height - 1 - y));
            EXPECT_EQ(image::PixelColour(mirrored, x, y), image::PixelColour(*sample, sample->width - 1 - x, y));
        }
}

} // namespace
} // namespace lumox
