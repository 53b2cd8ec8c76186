// Saving: lossless round trips, the JPEG quality and PNG level that reach the files, the PNG
// transparent colour, the formats that are not saved, and failed saves that leave the old file.
#include "hostlib/image/image_codecs.h"
#include "hostlib/image/image_save.h"
#include "hostlib/image/tests/image_test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace lumox::image {
namespace {

using namespace testing;

// Each test saves into a fresh folder of its own, which is removed afterwards; names given to Save
// are relative to it, while Sample loads from the shared sample folder.
class ImageSave : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lumox-image-save-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        // FailedSaveLeavesTheOldFile leaves a read-only file behind, which Windows does not
        // delete, so the owner gets full rights back before the folder goes.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    DibImage Sample(const std::string& name) {
        Warnings warnings;
        auto image = LoadImageFile(SamplePath(name), {}, warnings);
        // EXPECT, because ASSERT returns without a value and this function has to return one.
        // After a failed load the test goes on with an empty image.
        EXPECT_TRUE(image) << name;
        return image ? *image : DibImage{};
    }
    Bytes Read(const std::string& path) {
        auto bytes = streams::readBytesFromFile(path);
        return bytes ? *bytes : Bytes{};
    }
    bool Save(const DibImage& image, const std::string& name, std::optional<std::int64_t> option = std::nullopt,
              std::optional<ColourRef> transparent = std::nullopt) {
        Warnings warnings;
        return SaveImageFile(image, PathOf(name), option, transparent, warnings);
    }

    std::filesystem::path folder;
};

// The body of the first chunk of `type` in a PNG file.
Bytes PngChunk(const Bytes& png, std::string_view type) {
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so the next one is 12
    // + length further on: from IHDR at 8 with 13 data bytes to 8 + 25 = 33.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::string_view(reinterpret_cast<const char*>(png.data() + at + 4), 4) == type)
            return Bytes(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                         png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    // An absent chunk gives an empty body, which is how the transparent colour test sees that no
    // tRNS was written.
    return {};
}

// The first value of the first quantisation table of a JPEG file: 1 at quality 100.
int FirstQuantisationValue(const Bytes& jpeg) {
    // After the marker FF DB come a two-byte length and a byte of precision and table number, so
    // the first value of an 8-bit table is at i + 5.
    for (std::size_t i = 2; i + 5 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) return jpeg[i + 5];
    return -1;
}

TEST_F(ImageSave, LosslessFormatsReloadToTheSamePixels) {
    for (const char* sample : {"bmp-1bit.bmp", "bmp-4bit.bmp", "bmp-8bit.bmp", "bmp-24bit.bmp", "png-palette2.png"}) {
        const DibImage image = Sample(sample);
        // Each sample goes through both formats, and the upper-case name checks that the
        // extension's case does not matter. The copies of the sample before are overwritten.
        for (const char* target : {"copy.bmp", "copy.png", "COPY.PNG"}) {
            ASSERT_TRUE(Save(image, target)) << sample << " " << target;
            Warnings warnings;
            const auto again = LoadImageFile(PathOf(target), {}, warnings);
            ASSERT_TRUE(again) << sample << " " << target;
            EXPECT_EQ(again->bitCount, image.bitCount) << sample << " " << target;
            EXPECT_EQ(again->palette, image.palette) << sample << " " << target;
            EXPECT_EQ(again->pixels, image.pixels) << sample << " " << target;
        }
    }
}

TEST_F(ImageSave, JpegQualityDefaultsTo100) {
    const DibImage image = Sample("bmp-8bit.bmp");  // a palette image is expanded first
    ASSERT_TRUE(Save(image, "a.jpg"));
    ASSERT_TRUE(Save(image, "a.jpeg"));
    ASSERT_TRUE(Save(image, "b.jpg", 50));
    // The standard luminance table starts with 16. From quality 50 up libjpeg scales it by 200 − 2
    // × quality percent: at 100 that is 0, raised to the smallest allowed value, 1; at 50 it is
    // 100 percent and the 16 stays.
    EXPECT_EQ(FirstQuantisationValue(Read(PathOf("a.jpg"))), 1);
    EXPECT_EQ(FirstQuantisationValue(Read(PathOf("a.jpeg"))), 1);
    EXPECT_EQ(FirstQuantisationValue(Read(PathOf("b.jpg"))), 16);  // the standard table at 50
    Warnings warnings;
    const auto again = LoadImageFile(PathOf("a.jpg"), {}, warnings);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bitCount, 24);
    EXPECT_EQ(again->width, image.width);
#ifndef _WIN32
    // ImageMagick reads the quality back from the tables.
    for (const auto& [name, quality] : {std::pair{"a.jpg", "100"}, std::pair{"b.jpg", "50"}}) {
        const std::string command = "identify -format %Q '" + PathOf(name) + "' 2>&1";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char text[64] = "";
        const std::size_t n = std::fread(text, 1, sizeof text - 1, pipe);
        text[n] = 0;
        pclose(pipe);
        EXPECT_EQ(std::string(text), quality) << name;
    }
#endif
}

TEST_F(ImageSave, PngLevelShowsInTheZlibHeader) {
    const DibImage image = Sample("bmp-24bit.bmp");
    // zlib keeps a level class in the top two bits of its second header byte: 0 for levels 0 and
    // 1, 1 for 2 to 5, 2 for 6, 3 for 7 to 9. A save without a level is expected in class 1, so
    // its default is not zlib's own 6.
    const struct { std::optional<std::int64_t> level; int flevel; } cases[] = {{std::nullopt, 1}, {9, 3}, {0, 0}, {6, 2}, {2, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Save(image, "level.png", c.level));
        const Bytes idat = PngChunk(Read(PathOf("level.png")), "IDAT");
        ASSERT_GE(idat.size(), 2u);
        EXPECT_EQ(idat[1] >> 6, c.flevel) << c.level.value_or(-1);
    }
}

TEST_F(ImageSave, PngTransparentColourBecomesTrns) {
    // 24 bits: the colour itself, red in the low byte of the argument.
    ASSERT_TRUE(Save(Sample("bmp-24bit.bmp"), "rgb.png", std::nullopt, 0x1E14FA));
    // 0x1E14FA is red 0xFA, green 0x14, blue 0x1E. For truecolour, tRNS holds three 16-bit
    // samples, high byte first, so each 8-bit value has a 0 before it.
    EXPECT_EQ(PngChunk(Read(PathOf("rgb.png")), "tRNS"), (Bytes{0, 0xFA, 0, 0x14, 0, 0x1E}));
    ASSERT_TRUE(Save(Sample("bmp-24bit.bmp"), "plain.png"));
    EXPECT_TRUE(PngChunk(Read(PathOf("plain.png")), "tRNS").empty());

    // A palette: alpha 0 on the entries of that colour.
    const DibImage palette = Sample("bmp-4bit.bmp");
    const PaletteEntry chosen = palette.palette[2];
    const ColourRef colour = chosen.red | chosen.green << 8 | chosen.blue << 16;
    ASSERT_TRUE(Save(palette, "palette.png", std::nullopt, colour));
    const Bytes trns = PngChunk(Read(PathOf("palette.png")), "tRNS");
    // The chunk may stop before the palette does, as entries past its end count as opaque, but it
    // has to reach entry 2. The loop compares colours and not the index, so a second entry of the
    // same colour must be transparent too.
    ASSERT_GE(trns.size(), 3u);
    for (std::size_t i = 0; i < trns.size(); ++i) EXPECT_EQ(trns[i], palette.palette[i] == chosen ? 0 : 255) << i;
}

TEST_F(ImageSave, FormatsWithoutEncoderWriteNothing) {
    const DibImage image = Sample("bmp-24bit.bmp");
    for (const char* name : {"a.gif", "a.tif", "a.tiff", "a.xyz", "noextension"}) {
        EXPECT_FALSE(Save(image, name)) << name;
        EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
    }
}

TEST_F(ImageSave, FailedSaveLeavesTheOldFile) {
    const DibImage image = Sample("bmp-24bit.bmp");
    EXPECT_FALSE(Save(image, "missing-folder/a.png"));

    const Bytes old{'o', 'l', 'd'};
    ASSERT_TRUE(streams::saveBytesToFile(PathOf("locked.png"), old));
    std::filesystem::permissions(PathOf("locked.png"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_FALSE(Save(image, "locked.png"));
    EXPECT_EQ(Read(PathOf("locked.png")), old);

    std::filesystem::create_directories(folder / "folder.bmp");
    EXPECT_FALSE(Save(image, "folder.bmp"));
    // Nothing is left beside the targets.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // The two are locked.png and folder.bmp: the failed saves have left neither missing-folder nor
    // a temporary file. The count has to come before old.bmp is written.
    EXPECT_EQ(entries, 2u);

    // A writable file is replaced.
    ASSERT_TRUE(streams::saveBytesToFile(PathOf("old.bmp"), old));
    ASSERT_TRUE(Save(image, "old.bmp"));
    EXPECT_NE(Read(PathOf("old.bmp")), old);
}

} // namespace
} // namespace lumox::image
