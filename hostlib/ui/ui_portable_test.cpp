// The portable pieces of the dialogues: filter lists, error texts, multiple-selection parts and
// view-mode commands.
#include "hostlib/ui/color_value.h"
#include "hostlib/ui/dialog_error.h"
#include "hostlib/ui/file_filter.h"
#include "hostlib/ui/selection_parts.h"
#include "hostlib/ui/view_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::ui {
namespace {

using namespace std::string_literals;

TEST(FileFilterTest, BarsBecomeNulsAndTheListEndsWithTwo) {
    const struct {
        std::string text;
        std::string list;
    } cases[] = {
        {"Text|*.txt", "Text\0*.txt\0\0"s},
        {"Text|*.txt|", "Text\0*.txt\0\0"s},
        {"Text|*.txt|All|*.*", "Text\0*.txt\0All\0*.*\0\0"s},
        {"", "\0\0"s},
        {"|", "\0\0"s},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterList(c.text), c.list) << c.text;
}

TEST(CommonDialogErrorTest, NamesAndValues) {
    const struct {
        std::uint32_t code;
        std::string text;
    } cases[] = {
        {0, ""},
        {0x3003, "FNERR_BUFFERTOOSMALL (0x3003)"},
        {0x3002, "FNERR_INVALIDFILENAME (0x3002)"},
        {0x0006, "CDERR_FINDRESFAILURE (0x6)"},
        {0x0007, "CDERR_LOADRESFAILURE (0x7)"},
        {0xFFFF, "CDERR_DIALOGFAILURE (0xFFFF)"},
        {0x2001, "CFERR_NOFONTS (0x2001)"},
        {0x1234, "Common dialog error (0x1234)"},
    };
    for (const auto& c : cases) EXPECT_EQ(CommonDialogErrorText(c.code), c.text) << c.code;
}

TEST(SelectionPartsTest, SplitsWithinTheBufferAndItsDoubleNul) {
    using Parts = std::optional<std::vector<std::string>>;
    const struct {
        std::string buffer;
        Parts parts;
    } cases[] = {
        {"C:\\a\\x.txt\0\0"s, Parts{{"C:\\a\\x.txt"}}},
        {"C:\\a\0x.txt\0y.txt\0\0"s, Parts{{"C:\\a", "x.txt", "y.txt"}}},
        {"\0\0"s, Parts{std::vector<std::string>{}}},
        // Whatever follows the double NUL is not read.
        {"C:\\a\0x\0\0stale\0"s, Parts{{"C:\\a", "x"}}},
        // Cut: the last name runs to the end, or its NUL is the buffer's last byte.
        {"C:\\a\0x.t"s, std::nullopt},
        {"C:\\a\0x.t\0"s, std::nullopt},
        {""s, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectionParts(c.buffer), c.parts) << c.buffer;
}

TEST(ColorValueTest, RedAndBlueSwapBothWays) {
    const struct {
        std::uint32_t rgb;
        std::uint32_t colorRef;
    } cases[] = {
        {0xFF0000, 0x0000FF}, {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0x123456, 0x563412},
        // Bits above the colour are dropped.
        {0xAB123456, 0x563412},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SwapRedAndBlue(c.rgb), c.colorRef) << std::hex << c.rgb;
        EXPECT_EQ(SwapRedAndBlue(c.colorRef), c.rgb & 0xFFFFFF) << std::hex << c.rgb;
    }
}

TEST(ViewModeTest, CommandsByName) {
    const struct {
        std::string mode;
        std::uint32_t command;
    } cases[] = {
        {"ICONS", 0x7029}, {"LIST", 0x702B}, {"DETAIL", 0x702C}, {"TILES", 0x702E},
        {"", 0x702D},      {"detail", 0x702D}, {"THUMBS", 0x702D},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewModeCommand(c.mode), c.command) << c.mode;
}

} // namespace
} // namespace lumox::ui
