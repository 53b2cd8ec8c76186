// The Image class as scripts see it: the class value, load and getCount on it, the instance
// properties and save, and the packed-DIB functions other families use.
#include "hostlib/image/image_class.h"
#include "hostlib/image/packed_dib.h"
#include "hostlib/image/tests/image_test_files.h"
#include "hostlib/testing/host_class_test.h"

namespace lumox {
namespace {

using image::testing::SamplePath;

class ImageClassTest : public lumox::testing::HostClassTest {
protected:
    std::string Run(const std::string& text) {
        Global("samples") = Str(SamplePath(""));
        const auto outcome = RunScript(text);
        EXPECT_TRUE(outcome.ran) << outcome.error;
        return outcome.last;
    }
    // Whether the script expression gives null (which prints as undefined in this language).
    bool IsNull(const std::string& expression) {
        return Run("var v = " + expression + "; typeof v == 'object' && v == null") == "true";
    }
};

TEST_F(ImageClassTest, TheClassValueLoadsAndCounts) {
    EXPECT_EQ(Run("Image() == Image && new Image() == Image"), "true");
    EXPECT_EQ(Run("String(Image)"), "[object Image]");
    EXPECT_EQ(Run("var i = Image.load(samples + 'bmp-4bit.bmp'); [i.width, i.height, i.bitCount, String(i)].join()"),
              "23,17,4,[object Image]");
    EXPECT_EQ(Run("Image.load(samples + 'png-rgba8.png').bitCount"), "24");
    EXPECT_EQ(Run("Image.getCount(samples + 'missing.TIF')"), "0");  // the extension's case does not matter
    EXPECT_EQ(Run("Image.getCount(samples + 'tiff-3page.tif')"), "3");
    EXPECT_EQ(Run("Image.getCount(samples + 'bmp-1bit.bmp')"), "1");
    EXPECT_EQ(Run("typeof Image.getCount(samples + 'a.xyz')"), "undefined");
    EXPECT_TRUE(IsNull("Image.load(samples + 'a.xyz')"));
    EXPECT_TRUE(IsNull("Image.load(samples + 'missing.png')"));
    EXPECT_TRUE(IsNull("Image.load()"));
    EXPECT_FALSE(IsNull("Image.load(samples + 'jpeg-grey.jpg')"));
    // The page of a TIFF file in the width position; past the last page, null.
    EXPECT_EQ(Run("Image.load(samples + 'tiff-3page.tif', 0xFFFFFF, 2).width"), "23");
    EXPECT_TRUE(IsNull("Image.load(samples + 'tiff-3page.tif', 0xFFFFFF, 3)"));
}

TEST_F(ImageClassTest, BackgroundShowsThroughTransparency) {
    // The left column of the sample is fully transparent: it takes the background colour,
    // given with red in the low byte.
    Run("var i = Image.load(samples + 'png-rgba8.png', 0x0000FF)");
    const image::DibImage* picture = ImageOfValue(Global("i"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(image::PixelColour(*picture, 0, 5), (image::PaletteEntry{0, 0, 255, 0}));
}

TEST_F(ImageClassTest, InstancesSave) {
    Run("var i = Image.load(samples + 'bmp-8bit.bmp')");
    EXPECT_EQ(Run("i.save(workFolder + 'a.png')"), "true");
    EXPECT_EQ(Run("i.save(workFolder + 'a.jpg', 80)"), "true");
    EXPECT_EQ(Run("i.save(workFolder + 'a.png', 9, 0xFFFFFF)"), "true");
    EXPECT_EQ(Run("[i.save(workFolder + 'a.gif'), i.save(workFolder + 'a.tif'), i.save()].join()"), "false,false,false");
    // A NUL inside the name would have the C library write "b.gif" as PNG.
    EXPECT_EQ(Run("i.save(workFolder + 'b.gif' + String.fromCharCode(0) + '.png')"), "false");
    EXPECT_FALSE(std::filesystem::exists(PathOf("b.gif")));
    EXPECT_EQ(Run("Image.load(workFolder + 'a.png').bitCount"), "8");
    EXPECT_EQ(Run("Image.save"), "undefined");  // an instance member, not the class value's
}

TEST_F(ImageClassTest, PackedDibsGoBothWays) {
    Run("var i = Image.load(samples + 'bmp-4bit.bmp')");
    const auto dib = PackedDibOfValue(Global("i"));
    ASSERT_TRUE(dib);
    EXPECT_FALSE(PackedDibOfValue(Global("Image")));
    EXPECT_FALSE(PackedDibOfValue(Str("text")));
    Global("j") = ImageValueFromPackedDib(*engine, *dib);
    EXPECT_EQ(Run("[j.width, j.height, j.bitCount].join()"), "23,17,4");
    const std::vector<std::uint8_t> damaged(dib->begin(), dib->begin() + 30);
    EXPECT_EQ(ImageValueFromPackedDib(*engine, damaged).tag, TAG_NULL);
}

} // namespace
} // namespace lumox
