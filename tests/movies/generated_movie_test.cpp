#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/swf/swf_movie.h"

namespace lumox::swf {
namespace {

std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DataOf(const Movie& movie, const Tag& tag) {
    const auto data = movie.data(tag);
    return std::string(data.begin(), data.end());
}

const Tag* FindTag(const Frame& frame, std::uint16_t code) {
    for (const Tag& tag : frame.tags)
        if (tag.code == code)
            return &tag;
    return nullptr;
}

TEST(GeneratedMovie, DefaultsWithABackground) {
    const std::vector<std::uint8_t> file = ReadFile(PLAIN_MOVIE);
    ASSERT_GE(file.size(), 8u) << PLAIN_MOVIE;
    const MovieResult read = ReadMovie(file);
    ASSERT_TRUE(read.movie) << read.error;
    const Movie& m = *read.movie;
    EXPECT_FALSE(m.header.compressed);
    EXPECT_EQ(m.header.fileLength, file.size());
    EXPECT_EQ(m.header.widthPixels, 550);
    EXPECT_EQ(m.header.heightPixels, 400);
    EXPECT_EQ(m.header.frameRate88, 12 << 8);
    EXPECT_EQ(m.header.frameCount, 1);
    EXPECT_EQ(m.backgroundRgb, std::optional<std::uint32_t>(0x336699));
    EXPECT_EQ(m.frames.size(), 1u);
    EXPECT_FALSE(m.truncated);
}

TEST(GeneratedMovie, CompressedWithActionsLabelsAndScenario) {
    const MovieResult read = ReadMovie(ReadFile(COMPRESSED_MOVIE));
    ASSERT_TRUE(read.movie) << read.error;
    const Movie& m = *read.movie;
    EXPECT_TRUE(m.header.compressed);
    EXPECT_EQ(m.header.fileLength, 8 + m.body.size());
    EXPECT_EQ(m.header.widthPixels, 320);
    EXPECT_EQ(m.header.heightPixels, 200);
    EXPECT_EQ(m.header.frameRate88, 0x1880);
    EXPECT_EQ(m.header.frameCount, 3);
    EXPECT_EQ(m.backgroundRgb, std::optional<std::uint32_t>(0x0A0B0C));
    ASSERT_EQ(m.frames.size(), 3u);

    const Tag* scenario = FindTag(m.frames[0], 1000);
    ASSERT_TRUE(scenario);
    EXPECT_EQ(DataOf(m, *scenario), "frame 1\nlog tab\tinside");

    const Tag* greet = FindTag(m.frames[0], kTagDoAction);
    ASSERT_TRUE(greet);
    const std::string strings = std::string("FSCommand:greet") + '\0' + "Grüße ✓" + '\0';
    const std::string getUrl = std::string("\x83") + char(strings.size()) + '\0' + strings + '\0';
    EXPECT_EQ(DataOf(m, *greet), getUrl);

    const Tag* label = FindTag(m.frames[1], kTagFrameLabel);
    ASSERT_TRUE(label);
    EXPECT_EQ(DataOf(m, *label), std::string("middle\0", 7));

    const Tag* count = FindTag(m.frames[2], kTagDoAction);
    ASSERT_TRUE(count);
    const std::string expected("\x96\x07\x00\x00" "count\0" "\x96\x05\x00\x07\xF9\xFF\xFF\xFF" "\x1d" "\x07" "\0", 21);
    EXPECT_EQ(DataOf(m, *count), expected);
}

} // namespace
} // namespace lumox::swf
