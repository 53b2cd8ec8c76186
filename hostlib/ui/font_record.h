// The description a FontObject holds, apart from its class: the fields of a Windows LOGFONTA
// in their order and widths, then a colour (0xRRGGBB) and a size in points. The font dialogue
// and printing take it over to a device with ConvertForDevice.
#pragma once

#include "engine/platform/code_page.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumox::ui {

constexpr std::size_t kFaceNameChars = 31;  // LOGFONTA's face name holds 32 bytes with its NUL
constexpr std::uint8_t kDefaultCharSet = 1;  // DEFAULT_CHARSET
constexpr std::int32_t kWeightBold = 700;    // FW_BOLD
constexpr std::int32_t kWeightNormal = 400;  // FW_NORMAL

struct LogicalFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = kDefaultCharSet;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[kFaceNameChars + 1] = {};
};

struct FontRecord {
    LogicalFont font;
    std::uint32_t colour = 0;  // 0xRRGGBB
    std::int32_t size = 0;     // points
};

// The face name's text.
std::string FaceName(const LogicalFont& font);
// Stores at most 31 bytes of `name`, never half of a two-byte character.
void SetFaceName(LogicalFont& font, std::string_view name, bool (*isLeadByte)(unsigned char) = IsAnsiLeadByte);

// a * b / c rounded to the nearest integer (halves away from zero), as Windows' MulDiv, but
// clamped to the 32-bit range where MulDiv answers -1; 0 for c == 0.
std::int32_t ScaledRounded(std::int32_t a, std::int32_t b, std::int32_t c);

// The logical height of `points` on a device of `pixelsPerInch` (negative: a character height).
std::int32_t HeightForDevice(std::int32_t points, std::int32_t pixelsPerInch);

// A number clamped to the 32-bit signed range.
std::int32_t ClampToInt32(std::int64_t value);

// What a device is given: the font with its height for the device, and the colour as a Windows
// colour value (red in the low byte).
struct DeviceFont {
    LogicalFont font;
    std::uint32_t colorRef = 0;
};
DeviceFont ConvertForDevice(const FontRecord& record, std::int32_t pixelsPerInch);

// The font dialogue's point size in tenths for a record's size, clamped to its int.
std::int32_t PointSizeTenths(std::int32_t points);

} // namespace lumox::ui
