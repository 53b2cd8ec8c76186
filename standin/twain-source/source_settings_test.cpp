#include "standin/twain-source/source_settings.h"

#include <gtest/gtest.h>

namespace lumox::standin {
namespace {

TEST(TwainSourceSettings, ReadsImagesAndFaultsAndSkipsWhatItCannotRead) {
    const SourceSettings settings = ParseSourceSettings(
        "image 4 3 FF0000\n"
        "image 0 3 00FF00\n"       // no width: skipped
        "image 2 2 GREEN!\n"       // no colour: skipped
        "image 5 1 0000ff\n"
        "refuse-int16\ncancel 2\nmalformed 1\nsomething else\n");
    ASSERT_EQ(settings.images.size(), 2u);
    EXPECT_EQ(settings.images[0].width, 4);
    EXPECT_EQ(settings.images[0].height, 3);
    EXPECT_EQ(settings.images[0].rgb, 0xFF0000u);
    EXPECT_EQ(settings.images[1].rgb, 0x0000FFu);
    EXPECT_TRUE(settings.refuseInt16);
    EXPECT_EQ(settings.cancelTransfer, 2);
    EXPECT_EQ(settings.malformedTransfer, 1);
    EXPECT_FALSE(settings.refuseOpen);
    EXPECT_TRUE(ParseSourceSettings("refuse-open").refuseOpen);
}

TEST(TwainSourceSettings, TheDibIsBottomUpBgrWithPaddedRowsOrClaimsMoreRowsWhenMalformed) {
    const std::vector<std::uint8_t> dib = SourceImageDib({2, 3, 0x112233}, false);
    ASSERT_EQ(dib.size(), 40u + 8u * 3u);  // rows of 6 bytes padded to 8
    EXPECT_EQ(dib[8], 3);                  // biHeight
    EXPECT_EQ(dib[14], 24);                // biBitCount
    EXPECT_EQ(dib[40], 0x33);
    EXPECT_EQ(dib[41], 0x22);
    EXPECT_EQ(dib[42], 0x11);
    const std::vector<std::uint8_t> bad = SourceImageDib({2, 3, 0x112233}, true);
    EXPECT_EQ(bad.size(), dib.size());
    EXPECT_EQ(bad[8] | (bad[9] << 8), 3000);
}

} // namespace
} // namespace lumox::standin
