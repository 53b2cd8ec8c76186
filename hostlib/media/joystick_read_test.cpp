// The joystick read rule and the GUID texts, as plain functions.
#include "hostlib/media/guid_text.h"
#include "hostlib/media/joystick_read.h"

#include <gtest/gtest.h>

namespace lumox::media {
namespace {

using H = JoystickHandler;
using Calls = std::vector<JoystickCall>;

TEST(JoystickRead, AxesPastTheDeadZoneAroundTheCentre) {
    const JoystickRange range{-10000, 10000};  // centre 0
    struct Case { std::int32_t x, y; std::optional<JoystickRange> range; std::optional<std::int32_t> zone; Calls calls; };
    const Case cases[] = {
        {0, 0, range, 2000, {}},
        {-2000, 2000, range, 2000, {}},                          // on the edge: inside
        {-2001, 0, range, 2000, {{H::Left}}},
        {2001, 0, range, 2000, {{H::Right}}},
        {0, -2001, range, 2000, {{H::Up}}},
        {0, 2001, range, 2000, {{H::Down}}},
        {-9000, 9000, range, 2000, {{H::Left}, {H::Down}}},      // x before y
        {9000, -9000, range, 2000, {{H::Right}, {H::Up}}},
        {-500, 0, range, 100, {{H::Left}}},                      // the device's dead zone
        // A range 0 ... 65535 centres at 32768.
        {32768 + 2000, 32768 - 2001, JoystickRange{0, 65535}, 2000, {{H::Up}}},
        // Without range and dead zone: centre 0, dead zone 2000.
        {-2001, 2001, std::nullopt, std::nullopt, {{H::Left}, {H::Down}}},
        {-2000, 0, std::nullopt, std::nullopt, {}},
        // Extreme device answers neither overflow nor wrap.
        {INT32_MIN, INT32_MAX, JoystickRange{INT32_MIN, INT32_MAX}, INT32_MAX, {{H::Left}}},
        {INT32_MIN, 0, JoystickRange{INT32_MAX, INT32_MAX}, 0, {{H::Left}, {H::Up}}},
    };
    for (const Case& c : cases) {
        JoystickAxes axes;
        axes.x = c.x;
        axes.y = c.y;
        EXPECT_EQ(JoystickCalls(axes, c.range, c.zone), c.calls) << c.x << ", " << c.y;
    }
}

TEST(JoystickRead, HeldButtonsPressInIndexOrderAfterTheDirections) {
    JoystickAxes axes;
    axes.x = 5000;
    axes.buttons[31] = 0x80;
    axes.buttons[0] = 0xFF;
    axes.buttons[3] = 0x7F;  // bit 7 clear: not held
    axes.buttons[7] = 0x80;
    const Calls expected{{H::Right}, {H::Press, 0}, {H::Press, 7}, {H::Press, 31}};
    EXPECT_EQ(JoystickCalls(axes, JoystickRange{-10000, 10000}, 2000), expected);
}

TEST(GuidText, BracedUpperCaseAndBack) {
    const GuidParts mouse{0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    EXPECT_EQ(GuidText(mouse), "{6F1D2B60-D5A0-11CF-BFC7-444553540000}");
    EXPECT_EQ(ParseGuidText("{6F1D2B60-D5A0-11CF-BFC7-444553540000}"), mouse);
    EXPECT_EQ(ParseGuidText("{6f1d2b60-d5a0-11cf-bfc7-444553540000}"), mouse);
    EXPECT_EQ(GuidText(GuidParts{}), "{00000000-0000-0000-0000-000000000000}");
    const char* malformed[] = {
        "", "not a guid", "6F1D2B60-D5A0-11CF-BFC7-444553540000", "{6F1D2B60-D5A0-11CF-BFC7-444553540000",
        "{6F1D2B60-D5A0-11CF-BFC7-4445535400000}", "{6F1D2B60-D5A0-11CF-BFC7-44455354000G}",
        "{6F1D2B60 D5A0-11CF-BFC7-444553540000}", "{6F1D2B60-D5A0-11CFBFC7--444553540000}",
        "(6F1D2B60-D5A0-11CF-BFC7-444553540000)", "{+F1D2B60-D5A0-11CF-BFC7-444553540000}",
    };
    for (const char* text : malformed) EXPECT_EQ(ParseGuidText(text), std::nullopt) << text;
}

} // namespace
} // namespace lumox::media
