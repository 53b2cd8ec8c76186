/*
 * Checks how stored border, icon, scale and colour settings turn into window style bits and
 * control values. computeStyles gives four masks, bits to clear and bits to set for the normal and
 * the extended style; applyTo and applyToEx then put them on an existing style. The table test
 * looks at the masks themselves, the next one at their effect on creation styles. On Windows the
 * bit constants are also compared with the system headers, which ties the other expectations to
 * real window styles.
 */
#include "shell/mainframe/layout/control_settings.h"
#include "shell/mainframe/layout/style_bits.h"
#include "shell/mainframe/layout/window_styles.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lumox::mainframe {
namespace {

using namespace style;

// Cleared whatever the settings are, so a bit from this group is present afterwards only if the
// set mask brings it back.
constexpr std::uint32_t kAllClear = kPopup | kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox;
// The client edge is left out because only the borderless rows clear it; they add it to this mask.
constexpr std::uint32_t kAllExClear = kExAppWindow | kExContextHelp | kExToolWindow | kExTransparent;

// The normal clear mask has no field here, being the same for each row.
struct StyleCase {
    std::uint32_t borderStyle, borderIcons;
    std::uint32_t set, exSet, exClear;
};

TEST(WindowStyles, FromBorderStyleAndIcons) {
    const StyleCase cases[] = {
        // resizable with all three buttons
        {0x100, 0x111, kCaption | kThickFrame | kMaximizeBox | kMinimizeBox | kSysMenu, kExAppWindow, kAllExClear},
        // single border, help button and small caption
        {0x1010, 0x1000, kCaption, kExToolWindow | kExContextHelp | kExAppWindow, kAllExClear},
        // no border drops maximize and help, clears the client edge, keeps the others
        {0x1, 0x1111, kPopup | kMinimizeBox | kSysMenu, kExAppWindow, kAllExClear | kExClientEdge},
        // no border and no taskbar button: no small caption on a popup either
        {0x11001, 0x1111, kPopup | kMinimizeBox | kSysMenu, 0, kAllExClear | kExClientEdge},
        // none wins over single and resizable
        {0x111, 0, kPopup, kExAppWindow, kAllExClear | kExClientEdge},
        {0x10000, 0, 0, 0, kAllExClear},
        {0, 0, 0, kExAppWindow, kAllExClear},
    };
    for (const auto& c : cases) {
        // Names the failing row in hex, the form in which the table gives the settings.
        SCOPED_TRACE(testing::Message() << std::hex << "borderStyle 0x" << c.borderStyle << " icons 0x" << c.borderIcons);
        const StyleChange change = computeStyles(c.borderStyle, c.borderIcons);
        EXPECT_EQ(change.clear, kAllClear);
        EXPECT_EQ(change.set, c.set);
        EXPECT_EQ(change.exClear, c.exClear);
        EXPECT_EQ(change.exSet, c.exSet);
    }
}

TEST(WindowStyles, CorrectTheCreationStyles) {
    const auto change = computeStyles(0x10001, 0x100);
    // Clearing comes before setting: kPopup is in both masks and must survive. The overlapped bits
    // go, popup and system menu come in, and the visible bit, in neither mask, is kept.
    EXPECT_EQ(change.applyTo(kOverlappedWindow | 0x10000000 /* visible */), kPopup | kSysMenu | 0x10000000);
    // 0x10001 is borderless without a taskbar button, so both the app window bit and the client
    // edge go and nothing is set in their place.
    EXPECT_EQ(change.applyToEx(kExAppWindow | kExClientEdge | 0x8 /* topmost */), 0x8u);
    EXPECT_EQ(computeStyles(0x10, 0).applyToEx(0), kExAppWindow);
}

TEST(ControlSettings, ScaleModesAndColours) {
    // Each mode has one setting bit, and the modes do not follow bit order: 0x100 gives 2, 0x10
    // gives 3. Two bits together, as in 0x3, give no mode rather than the first match.
    const std::pair<std::uint32_t, std::optional<int>> modes[] = {
        {0x1, 0}, {0x2, 1}, {0x100, 2}, {0x10, 3}, {0, std::nullopt}, {0x3, std::nullopt}, {0x1000, std::nullopt}};
    for (const auto& [setting, mode] : modes) EXPECT_EQ(controlScaleMode(setting), mode) << setting;
    // The outer bytes 33 and 99 change places and the middle 66 stays.
    EXPECT_EQ(exchangeRedAndBlue(0x00336699), 0x00996633u);
    EXPECT_EQ(exchangeRedAndBlue(0xFF123456), 0x00563412u); // the top byte is no colour
}

#ifdef _WIN32
// Whole values are compared, which matters for masks of several bits such as kCaption and
// kOverlappedWindow.
TEST(WindowStyles, BitsAreTheSystemOnes) {
    EXPECT_EQ(kPopup, static_cast<std::uint32_t>(WS_POPUP));
    EXPECT_EQ(kCaption, static_cast<std::uint32_t>(WS_CAPTION));
    EXPECT_EQ(kSysMenu, static_cast<std::uint32_t>(WS_SYSMENU));
    EXPECT_EQ(kThickFrame, static_cast<std::uint32_t>(WS_THICKFRAME));
    EXPECT_EQ(kMinimizeBox, static_cast<std::uint32_t>(WS_MINIMIZEBOX));
    EXPECT_EQ(kMaximizeBox, static_cast<std::uint32_t>(WS_MAXIMIZEBOX));
    EXPECT_EQ(kOverlappedWindow, static_cast<std::uint32_t>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(kExToolWindow, static_cast<std::uint32_t>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(kExTransparent, static_cast<std::uint32_t>(WS_EX_TRANSPARENT));
    EXPECT_EQ(kExClientEdge, static_cast<std::uint32_t>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(kExContextHelp, static_cast<std::uint32_t>(WS_EX_CONTEXTHELP));
    EXPECT_EQ(kExAppWindow, static_cast<std::uint32_t>(WS_EX_APPWINDOW));
}
#endif

} // namespace
} // namespace lumox::mainframe
