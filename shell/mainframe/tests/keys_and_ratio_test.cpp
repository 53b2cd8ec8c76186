/*
 * Checks two pieces of window logic with plain values, without creating a window. A table of
 * settings, key and held modifiers goes through isExitKey, which decides whether the key ends the
 * program. The ratio tests measure width over height from a client size and pass it to
 * keepAspectRatio with the old window size, the new one and the new client size. The result is a
 * corrected window size, or nothing when the ratio cannot be used.
 */
#include "shell/mainframe/layout/exit_keys.h"
#include "shell/mainframe/layout/keep_ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumox::mainframe {
namespace {

constexpr unsigned kQ = 'Q';

TEST(ExitKeys, EscapeAndHotKey) {
    // ModifiersDown lists Shift, Ctrl and Alt in that order. Named modifiers must all be down;
    // extra ones do not matter.
    struct Case { const char* what; ExitKeySettings settings; unsigned key; ModifiersDown down; bool exits; };
    const ExitKeySettings escOnly{0x1, kQ, kModifierCtrl};
    const ExitKeySettings hotOnly{0x10, kQ, kModifierCtrl};
    const ExitKeySettings ctrlAlt{0x11, kQ, kModifierCtrl | kModifierAlt};
    const Case cases[] = {
        {"Esc with 0x1", escOnly, kVirtualKeyEscape, {}, true},
        {"Esc without 0x1", hotOnly, kVirtualKeyEscape, {}, false},
        {"hot key not enabled", escOnly, kQ, {false, true, false}, false},
        {"Ctrl+Q", hotOnly, kQ, {false, true, false}, true},
        {"Ctrl+Shift+Q: Shift is not named", hotOnly, kQ, {true, true, false}, true},
        {"Q without Ctrl", hotOnly, kQ, {true, false, true}, false},
        {"another key", hotOnly, 'W', {false, true, false}, false},
        {"Ctrl+Alt named, only Ctrl down", ctrlAlt, kQ, {false, true, false}, false},
        {"Ctrl+Alt+Q", ctrlAlt, kQ, {false, true, true}, true},
        {"Shift named", {0x10, kQ, kModifierShift}, kQ, {false, false, false}, false},
        {"no modifiers named", {0x10, kQ, 0}, kQ, {true, true, true}, true},
        {"hot key code 0 is a key like another", {0x10, 0, 0}, 0, {}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isExitKey(c.settings, c.key, c.down), c.exits) << c.what;
}

// The difference between new window and new client is the frame, which is added back after
// scaling. With client height 300, 300 * 4/3 + 10 gives width 410. With client width 321 and ratio
// 0.5, 642 + 30 gives height 672.
TEST(KeepRatio, WidthOrHeightFollows) {
    // Frame of 10x30 around the client; ratio 4:3.
    const double ratio = measureAspectRatio({320, 240});
    EXPECT_DOUBLE_EQ(ratio, 4.0 / 3);
    // Bottom border dragged: the width is unchanged, so the width follows the new height.
    EXPECT_EQ(keepAspectRatio({330, 270}, {330, 330}, {320, 300}, ratio), (Size{410, 330}));
    // Right border dragged: the height follows the new width (truncated: 401 / (4/3) = 300.75).
    EXPECT_EQ(keepAspectRatio({330, 270}, {411, 270}, {401, 240}, ratio), (Size{411, 330}));
    // Zero, NaN and infinity give an empty result, so no correction is made.
    EXPECT_FALSE(keepAspectRatio({330, 270}, {330, 330}, {320, 300}, 0));
    EXPECT_FALSE(keepAspectRatio({330, 270}, {330, 330}, {320, 300}, std::nan("")));
    EXPECT_FALSE(keepAspectRatio({330, 270}, {330, 330}, {320, 300},
                                 std::numeric_limits<double>::infinity()));
    // A client shrunk to nothing gives a frame-only size, never a negative one.
    EXPECT_EQ(keepAspectRatio({330, 270}, {331, 30}, {321, 0}, 0.5), (Size{331, 672}));
    EXPECT_EQ(keepAspectRatio({330, 270}, {330, 30}, {320, 0}, ratio), (Size{10, 30}));
    // A huge ratio saturates instead of overflowing.
    EXPECT_EQ(keepAspectRatio({330, 270}, {330, 330}, {320, 300}, 1e300), (Size{std::numeric_limits<int>::max(), 330}));
    EXPECT_EQ(keepAspectRatio({330, 270}, {331, 330}, {321, 300}, 1e-300), (Size{331, std::numeric_limits<int>::max()}));
}

// 0.0 stands for no ratio, which keepAspectRatio refuses. Two negative sides would otherwise
// divide to a plausible 4:3.
TEST(KeepRatio, MeasuredOnlyForAPositiveClient) {
    EXPECT_EQ(measureAspectRatio({0, 240}), 0.0);
    EXPECT_EQ(measureAspectRatio({320, 0}), 0.0);
    EXPECT_EQ(measureAspectRatio({-320, -240}), 0.0);
}

} // namespace
} // namespace lumox::mainframe
