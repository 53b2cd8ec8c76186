// A GUID as the braced upper-case text DirectInput devices are named by in scripts, and back.
// Portable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumox::media {

struct GuidParts {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    bool operator==(const GuidParts&) const = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string GuidText(const GuidParts& guid);
// The braced form only, hexadecimal digits of either case; none for anything else.
std::optional<GuidParts> ParseGuidText(std::string_view text);

} // namespace lumox::media
