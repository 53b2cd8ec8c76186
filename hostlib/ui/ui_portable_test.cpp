// The portable pieces of the dialogues: filter lists, error texts, multiple-selection parts,
// view-mode commands and the font record with its device conversion.
#include "hostlib/ui/color_value.h"
#include "hostlib/ui/dialog_error.h"
#include "hostlib/ui/file_filter.h"
#include "hostlib/ui/font_record.h"
#include "hostlib/ui/selection_parts.h"
#include "hostlib/ui/view_mode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>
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

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(FontRecordTest, StartsZeroButForTheDefaultCharacterSet) {
    const FontRecord record;
    unsigned char expected[sizeof(LogicalFont)] = {};
    expected[offsetof(LogicalFont, charSet)] = 1;
    EXPECT_EQ(std::memcmp(&record.font, expected, sizeof expected), 0);
    EXPECT_EQ(record.colour, 0u);
    EXPECT_EQ(record.size, 0);
}

TEST(FontRecordTest, FaceNameKeepsWholeCharactersWithinThirtyOneBytes) {
    // A two-byte code page whose lead bytes are 0x81 to 0x9F.
    const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0x9F; };
    const auto single = [](unsigned char) { return false; };
    const std::string pair = "\x82\xA0";
    const struct {
        std::string name;
        bool twoByte;
        std::string kept;
    } cases[] = {
        {"DejaVu Sans", false, "DejaVu Sans"},
        {std::string(31, 'a'), false, std::string(31, 'a')},
        {std::string(40, 'a'), false, std::string(31, 'a')},
        {"", false, ""},
        {"Sans\0Serif"s, false, "Sans"},
        {std::string(29, 'a') + pair, true, std::string(29, 'a') + pair},
        {std::string(30, 'a') + pair, true, std::string(30, 'a')},
        {pair + pair + std::string(40, 'b'), true, pair + pair + std::string(27, 'b')},
        // In a single-byte code page the same bytes are two characters.
        {std::string(30, 'a') + pair, false, std::string(30, 'a') + "\x82"},
    };
    for (const auto& c : cases) {
        LogicalFont font;
        SetFaceName(font, std::string(40, 'x'));
        SetFaceName(font, c.name, c.twoByte ? +lead : +single);
        EXPECT_EQ(FaceName(font), c.kept) << c.name;
        EXPECT_EQ(font.faceName[kFaceNameChars], '\0');
    }
}

TEST(FontRecordTest, ScaledRoundedRoundsHalvesAwayFromZeroAndClamps) {
    const struct {
        std::int32_t a, b, c, result;
    } cases[] = {
        {5, 1, 2, 3}, {-5, 1, 2, -3}, {5, -1, 2, -3}, {5, 1, -2, -3}, {-5, -1, 2, 3}, {-5, 1, -2, 3},
        {4, 1, 3, 1}, {5, 1, 3, 2}, {12, 96, 72, 16}, {10, 96, 72, 13}, {11, 96, 72, 15},
        {7, 1, 0, 0},
        {kMax, kMax, 1, kMax}, {kMin, 1, -1, kMax}, {kMin, kMax, 1, kMin}, {kMax, 600, 72, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledRounded(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(FontRecordTest, ConversionForADeviceSetsTheHeightAndSwapsTheColour) {
    const struct {
        std::int32_t size, pixelsPerInch, height;
    } cases[] = {
        {12, 96, -16}, {12, 72, -12}, {10, 96, -13}, {9, 120, -15}, {12, 600, -100}, {0, 96, 0},
        {-12, 96, 16}, {12, 0, 0},
        // Far beyond any device: the height stays at the range's end instead of wrapping.
        {kMax, 600, -kMax}, {kMin, 600, kMax},
    };
    for (const auto& c : cases) {
        FontRecord record;
        SetFaceName(record.font, "DejaVu Sans");
        record.font.weight = 700;
        record.font.height = 99;
        record.colour = 0x123456;
        record.size = c.size;
        const DeviceFont device = ConvertForDevice(record, c.pixelsPerInch);
        EXPECT_EQ(device.font.height, c.height) << c.size << " pt at " << c.pixelsPerInch;
        EXPECT_EQ(device.colorRef, 0x563412u);
        LogicalFont rest = device.font;
        rest.height = record.font.height;
        EXPECT_EQ(std::memcmp(&rest, &record.font, sizeof rest), 0);
    }
}

TEST(FontRecordTest, PointSizeTenthsClampsInsteadOfWrapping) {
    const struct {
        std::int32_t points, tenths;
    } cases[] = {
        {12, 120}, {0, 0}, {-3, -30}, {214748364, 2147483640}, {214748365, kMax}, {kMax, kMax}, {kMin, kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(PointSizeTenths(c.points), c.tenths) << c.points;
}

} // namespace
} // namespace lumox::ui
