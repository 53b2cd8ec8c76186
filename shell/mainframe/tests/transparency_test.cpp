#include "shell/mainframe/layout/transparency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumox::mainframe {
namespace {

TEST(Transparency, AlphaRule) {
    struct Case { std::uint8_t onBlack, onWhite, alpha; };
    const Case cases[] = {
        {0, 255, 0},      // nothing drawn
        {0x40, 0x40, 255}, // opaque
        {0, 0, 255},       // opaque black
        {255, 255, 255},   // opaque white
        {64, 191, 128},    // half transparent: colour 128 premultiplied to 64
        {10, 5, 5},        // on black brighter than on white: 260 - 255
        {255, 0, 255},     // the largest such: 510 - 255
    };
    for (const auto& c : cases)
        EXPECT_EQ(alphaFromBlue(c.onBlack, c.onWhite), c.alpha) << int(c.onBlack) << " " << int(c.onWhite);
    for (int b = 0; b < 256; ++b)
        for (int w = 0; w < 256; ++w) {
            const int v = b - w + 255;
            const int expected = v > 255 ? v - 255 : v;
            ASSERT_EQ(alphaFromBlue(b, w), expected);
        }
}

TEST(Transparency, AlphaGoesIntoTheBlackRendering) {
    std::vector<std::uint32_t> onBlack{0xFF000000, 0x00404040, 0x12406080};
    const std::vector<std::uint32_t> onWhite{0x00FFFFFF, 0x00404040, 0x00C0E0FF};
    applyAlpha(onBlack, onWhite);
    EXPECT_EQ(onBlack[0], 0x00000000u);
    EXPECT_EQ(onBlack[1], 0xFF404040u);
    EXPECT_EQ(onBlack[2], 0x80406080u); // 0x80 - 0xFF + 255 = 128
}

TEST(Transparency, VisibleRunsRowByRow) {
    constexpr std::uint32_t B = 0x00000000, W = 0x00FFFFFF, R = 0x00FF0000;
    // 5x3: row 0 two runs, row 1 none, row 2 all; a pixel black on black but not white on
    // white (opaque black) is visible.
    const std::vector<std::uint32_t> onBlack{
        R, B, R, R, B,
        B, B, B, B, B,
        B, R, R, R, R};
    const std::vector<std::uint32_t> onWhite{
        R, W, R, R, W,
        W, W, W, W, W,
        B, R, R, R, R};
    std::vector<RunRect> runs;
    visibleRuns(onBlack, onWhite, 5, 3, runs);
    const std::vector<RunRect> expected{{0, 0, 1, 1}, {2, 0, 4, 1}, {0, 2, 5, 3}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(runs.capacity() % kRunBlock, 0u);

    // The alpha byte does not count; too few pixels give no runs.
    const std::vector<std::uint32_t> alphaBlack{0xFF000000}, alphaWhite{0x80FFFFFF};
    visibleRuns(alphaBlack, alphaWhite, 1, 1, runs);
    EXPECT_TRUE(runs.empty());
    visibleRuns(onBlack, onWhite, 5, 4, runs);
    EXPECT_TRUE(runs.empty());
    visibleRuns(onBlack, onWhite, -1, 3, runs);
    EXPECT_TRUE(runs.empty());
}

TEST(Transparency, RunListGrowsInBlocks) {
    // A checkerboard row of 1200 pixels gives 600 runs: capacity 768 (three blocks).
    constexpr int width = 1200;
    std::vector<std::uint32_t> onBlack(width), onWhite(width);
    for (int x = 0; x < width; ++x) {
        onBlack[x] = x % 2 ? 0x00000000 : 0x00336699;
        onWhite[x] = x % 2 ? 0x00FFFFFF : 0x00336699;
    }
    std::vector<RunRect> runs;
    visibleRuns(onBlack, onWhite, width, 1, runs);
    EXPECT_EQ(runs.size(), 600u);
    EXPECT_EQ(runs.capacity(), 3 * kRunBlock);
    EXPECT_EQ(runs[599], (RunRect{1198, 0, 1199, 1}));
}

} // namespace
} // namespace lumox::mainframe
