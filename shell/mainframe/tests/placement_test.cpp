/*
 * Checks the arithmetic that turns saved placement settings into a window rectangle, two flags and
 * a show state. computePlacement works on plain values: the settings hold size mode, width,
 * height, position mode, x and y, in that order, and state() supplies the screen, window
 * rectangle, client size and movie size. The first two tests compare exact results, while the last
 * runs extreme values through every combination and asks only for a size that is not negative.
 */
#include "shell/mainframe/layout/window_placement.h"

#include <gtest/gtest.h>

namespace lumox::mainframe {
namespace {

using Show = Placement::Show;

// A 1280x1024 screen; the frame is 100x80 at (10, 20) with a 90x50 client area (10 + 30 frame).
PlacementState state(Size movie = {320, 240}) {
    // Window minus client leaves 10 across and 30 down. A movie-sized window adds these to the
    // movie, so 320x240 becomes 330x270.
    return {{1280, 1024}, {10, 20, 100, 80}, {90, 50}, movie};
}

struct PlacementCase {
    const char* what;
    PlacementSettings settings;
    Size movie;
    // The first flag is false just for the unknown window size, where the rectangle stays as it
    // was; the second is false just for the maximized case.
    Placement expected;
};

TEST(WindowPlacement, EveryWindowSizeAndPosition) {
    // Centring halves the free space: (1280 - 330) / 2 = 475 and (1024 - 270) / 2 = 377. One pixel
    // too many gives -1 / 2, which truncates to 0. Percentages truncate too: 65535 * 1024 / 100 is
    // 671078. An x of 64536 must stay positive, where a signed 16-bit reading would give -1000. An
    // unknown position discards the requested size as well.
    const PlacementCase cases[] = {
        {"movie size, top left", {0, 0, 0, 0, 0, 0}, {320, 240}, {true, true, {0, 0, 330, 270}, Show::Normal}},
        {"movie size, centred", {0, 0, 0, 4, 0, 0}, {320, 240}, {true, true, {475, 377, 330, 270}, Show::Normal}},
        {"movie size unknown keeps the size", {0, 0, 0, 4, 0, 0}, {0, 0}, {true, true, {590, 472, 100, 80}, Show::Normal}},
        {"negative movie size counts as unknown", {0, 0, 0, 0, 0, 0}, {-5, 240}, {true, true, {0, 0, 100, 80}, Show::Normal}},
        {"full screen ignores the position", {1, 0, 0, 8, 0, 0}, {320, 240}, {true, true, {0, 0, 1280, 1024}, Show::Normal}},
        {"maximized, movie size, no redraw", {2, 0, 0, 8, 0, 0}, {320, 240}, {true, false, {950, 754, 330, 270}, Show::Maximized}},
        {"pixels at the top centre", {3, 400, 300, 1, 0, 0}, {320, 240}, {true, true, {440, 0, 400, 300}, Show::Normal}},
        {"percent: height 50", {4, 7, 50, 0, 0, 0}, {320, 240}, {true, true, {0, 0, 640, 512}, Show::Normal}},
        {"top right", {3, 200, 100, 2, 0, 0}, {}, {true, true, {1080, 0, 200, 100}, Show::Normal}},
        {"middle left", {3, 200, 100, 3, 0, 0}, {}, {true, true, {0, 462, 200, 100}, Show::Normal}},
        {"middle right", {3, 200, 100, 5, 0, 0}, {}, {true, true, {1080, 462, 200, 100}, Show::Normal}},
        {"bottom left", {3, 200, 100, 6, 0, 0}, {}, {true, true, {0, 924, 200, 100}, Show::Normal}},
        {"bottom centre", {3, 200, 101, 7, 0, 0}, {}, {true, true, {540, 923, 200, 101}, Show::Normal}},
        {"bottom right", {3, 200, 100, 8, 0, 0}, {}, {true, true, {1080, 924, 200, 100}, Show::Normal}},
        {"a window larger than the screen, centred", {3, 1281, 1025, 4, 0, 0}, {}, {true, true, {0, 0, 1281, 1025}, Show::Normal}},
        {"pixels, unsigned 16-bit x", {3, 200, 100, 9, 64536, 50}, {}, {true, true, {64536, 50, 200, 100}, Show::Normal}},
        {"percent of the screen", {3, 200, 100, 10, 25, 50}, {}, {true, true, {320, 512, 200, 100}, Show::Normal}},
        {"large percent does not overflow", {3, 200, 100, 10, 65535, 65535}, {}, {true, true, {838848, 671078, 200, 100}, Show::Normal}},
        {"unknown position keeps the rectangle", {3, 200, 100, 11, 0, 0}, {}, {true, true, {10, 20, 100, 80}, Show::Normal}},
        {"unknown window size: only shown", {5, 200, 100, 4, 0, 0}, {}, {false, true, {10, 20, 100, 80}, Show::Normal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(computePlacement(c.settings, state(c.movie)), c.expected);
    }
}

TEST(WindowPlacement, PercentSizeUsesTheScreen) {
    PlacementState s = state();
    s.screen = {1920, 1080};
    // The zero width plays no part: in this mode the height field is a percentage applied to both
    // sides, and a full-screen size leaves nothing to centre.
    const auto p = computePlacement({4, 0, 100, 4, 0, 0}, s);
    EXPECT_EQ(p.rect, (Box{0, 0, 1920, 1080}));
    // 65535 * 1920 / 100 = 1258272.
    const auto big = computePlacement({4, 0, 65535, 0, 0, 0}, s);
    EXPECT_EQ(big.rect.width, 1258272);
}

TEST(WindowPlacement, EveryFieldValueGivesAnOutcome) {
    // Saved options are editable registry data: any values lead to a placement (the sanitizers
    // of the native tree catch an overflow on the way).
    const std::uint32_t modes[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 0x7FFFFFFF, 0xFFFFFFFF};
    // 32768 is the first value that would turn negative if read as signed 16-bit.
    const std::uint16_t sizes[] = {0, 1, 32768, 65535};
    // Even the largest movie plus the 10 and 30 of frame fits a 32-bit int.
    const Size movies[] = {{0, 0}, {1, 1}, {53687091, 53687091}};
    for (std::uint32_t windowSize : modes)
        for (std::uint32_t position : modes)
            for (std::uint16_t v : sizes)
                for (const Size& movie : movies) {
                    // v fills all four 16-bit fields at once, which keeps this to 11 * 11 * 4 * 3
                    // = 1452 combinations.
                    const Placement p = computePlacement({windowSize, v, v, position, v, v}, state(movie));
                    ASSERT_GE(p.rect.width, 0);
                    ASSERT_GE(p.rect.height, 0);
                }
}

} // namespace
} // namespace lumox::mainframe
