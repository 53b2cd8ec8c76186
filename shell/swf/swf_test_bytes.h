// Builds SWF files byte by byte for the reader's tests, with any rectangle bit width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/swf/swf_header.h"

namespace lumox::swf::test {

struct TestTag {
    std::uint16_t code;
    std::vector<std::uint8_t> data;
    bool longForm = false; // always use the 32-bit length form
};

struct TestMovie {
    bool compressed = false;
    std::uint8_t version = 10;
    unsigned rectBits = 15;
    Rect rect{0, 11000, 0, 8000};
    std::uint16_t rate88 = 24 << 8;
    std::uint16_t frameCount = 1;
    std::vector<TestTag> tags;
    std::uint32_t storedLength = 0; // 0: the true uncompressed length
};

std::vector<std::uint8_t> BuildSwf(const TestMovie& movie);

} // namespace lumox::swf::test
