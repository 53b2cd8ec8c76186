// What the test source is told to do: the images it hands over and the faults it plays. Read
// from the small text file LUMOX_TWAIN_SETTINGS names, one setting a line:
//
//   image WIDTH HEIGHT RRGGBB   one more image of that size, filled with that colour (24 bits)
//   refuse-int16                refuse CAP_XFERCOUNT set as TWTY_INT16 (condition code 2)
//   cancel N                    cancel the N-th transfer (from 1)
//   malformed N                 hand over the N-th image as a DIB whose pixels do not fit its block
//   refuse-open                 fail MSG_OPENDS
//
// Unknown lines and malformed values are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::standin {

struct SourceImage {
    std::int32_t width = 4;
    std::int32_t height = 3;
    std::uint32_t rgb = 0x336699;
};

struct SourceSettings {
    std::vector<SourceImage> images;
    bool refuseInt16 = false;
    int cancelTransfer = 0;     // 0: none
    int malformedTransfer = 0;  // 0: none
    bool refuseOpen = false;
};

SourceSettings ParseSourceSettings(std::string_view text);

// The bottom-up 24-bit packed DIB of the image; `malformed` claims more rows than it holds.
std::vector<std::uint8_t> SourceImageDib(const SourceImage& image, bool malformed);

} // namespace lumox::standin
