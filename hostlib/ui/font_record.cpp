/*
 * Keeps a font description within what a LOGFONTA can hold and converts it for a device.
 * ConvertForDevice swaps the colour's red and blue and replaces the height through
 * HeightForDevice, which scales points with ScaledRounded. Products are 64-bit and results end in
 * ClampToInt32, so extreme sizes saturate instead of wrapping.
 */
#include "hostlib/ui/font_record.h"

#include "hostlib/ui/color_value.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumox::ui {

std::string FaceName(const LogicalFont& font) {
    return std::string(font.faceName, strnlen(font.faceName, sizeof font.faceName));
}

void SetFaceName(LogicalFont& font, std::string_view name, bool (*isLeadByte)(unsigned char)) {
    name = name.substr(0, name.find('\0'));
    std::size_t kept = 0;
    while (kept < name.size()) {
        const std::size_t width = isLeadByte(static_cast<unsigned char>(name[kept])) ? 2 : 1;
        // A lead byte at index 30 would need 32 bytes, so it is dropped whole, as is one that ends
        // the name.
        if (kept + width > std::min(name.size(), kFaceNameChars)) break;
        kept += width;
    }
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, name.data(), kept);
}

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ScaledRounded(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return 0;
    const std::int64_t product = std::int64_t{a} * b;  // fits: both are 32-bit
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = product < 0 ? 0 - static_cast<std::uint64_t>(product) : product;
    const std::uint64_t divisor = c < 0 ? 0 - static_cast<std::uint64_t>(std::int64_t{c}) : c;
    // Half the divisor added first rounds to nearest: 10 * 96 / 72 is (960 + 36) / 72 = 13.
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    // The cap of 2^32 keeps the cast and the negation in range, yet lies outside 32 bits, so the
    // clamp still gives a limit.
    const std::int64_t limited = static_cast<std::int64_t>(std::min<std::uint64_t>(rounded, std::uint64_t{1} << 32));
    return ClampToInt32(negative ? -limited : limited);
}

std::int32_t HeightForDevice(std::int32_t points, std::int32_t pixelsPerInch) {
    // Widened before the minus, as negating the smallest 32-bit value would overflow.
    return ClampToInt32(-std::int64_t{ScaledRounded(points, pixelsPerInch, 72)});
}

DeviceFont ConvertForDevice(const FontRecord& record, std::int32_t pixelsPerInch) {
    DeviceFont device{record.font, SwapRedAndBlue(record.colour)};
    device.font.height = HeightForDevice(record.size, pixelsPerInch);
    return device;
}

std::int32_t PointSizeTenths(std::int32_t points) { return ClampToInt32(std::int64_t{points} * 10); }

} // namespace lumox::ui
