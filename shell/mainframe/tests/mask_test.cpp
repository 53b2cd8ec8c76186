/*
 * Checks two separate steps of using a window mask. computeMaskTransform takes a scale mode, movie
 * size, client size and control position, and its scales and whole-pixel offsets are compared with
 * worked values. maskRegionData takes a file's bytes and returns a view of the region data or
 * nothing; maskFile builds its input, either sound or damaged in one chosen place. Everything is
 * made in memory, so no window or file on disk is needed.
 */
#include "shell/mainframe/layout/mask_file.h"
#include "shell/mainframe/layout/mask_transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumox::mainframe {
namespace {

struct TransformCase {
    const char* what;
    int mode;
    Size movie, client;
    Point control;
    MaskTransform expected;
};

// For the 100x50 movie the candidate scales are 300 / 100 = 3 and 300 / 50 = 6. Show all takes the
// smaller, so the height becomes 150 and the offset (300 - 150) / 2 = 75. No border takes the
// larger, so the width becomes 600 and the offset (300 - 600) / 2 = -150. An empty movie or
// client, or an unknown mode, gives scale 1 at the control position.
TEST(MaskTransform, EachScaleMode) {
    const TransformCase cases[] = {
        // a 100x50 movie in a 300x300 client: show all scales by 3, centred vertically
        {"show all", kShowAll, {100, 50}, {300, 300}, {0, 0}, {3, 3, 0, 75}},
        {"no border", kNoBorder, {100, 50}, {300, 300}, {0, 0}, {6, 6, -150, 0}},
        {"exact fit", kExactFit, {100, 50}, {300, 300}, {4, 30}, {3, 6, 4, 30}},
        {"no scale", kNoScale, {100, 50}, {300, 300}, {0, 0}, {1, 1, 100, 125}},
        {"no scale, movie larger: truncated toward zero", kNoScale, {101, 51}, {100, 50}, {0, 0}, {1, 1, 0, 0}},
        {"control position is added", kShowAll, {100, 50}, {300, 300}, {3, 22}, {3, 3, 3, 97}},
        {"fractional centring truncates", kShowAll, {3, 1}, {10, 10}, {0, 0}, {10.0 / 3, 10.0 / 3, 0, 3}},
        {"unknown movie size", kShowAll, {0, 0}, {300, 300}, {3, 22}, {1, 1, 3, 22}},
        {"empty client", kExactFit, {100, 50}, {0, 300}, {0, 0}, {1, 1, 0, 0}},
        {"unknown mode", 7, {100, 50}, {300, 300}, {1, 2}, {1, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = computeMaskTransform(c.mode, c.movie, c.client, c.control);
        EXPECT_DOUBLE_EQ(t.scaleX, c.expected.scaleX);
        EXPECT_DOUBLE_EQ(t.scaleY, c.expected.scaleY);
        EXPECT_EQ(t.offsetX, c.expected.offsetX);
        EXPECT_EQ(t.offsetY, c.expected.offsetY);
    }
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// u32 n, then a region header claiming `count` rectangles and `present` rectangles of data.
std::vector<std::uint8_t> maskFile(std::uint32_t count, std::uint32_t present, std::uint32_t type = 1,
                                   std::uint32_t headerSize = 32, int nDelta = 0) {
    std::vector<std::uint8_t> region;
    putU32(region, headerSize);
    putU32(region, type);
    putU32(region, count);
    putU32(region, present * 16);
    for (int i = 0; i < 4; ++i) putU32(region, 0);
    for (std::uint32_t r = 0; r < present; ++r)
        for (std::uint32_t v : {r, r, r + 1, r + 1}) putU32(region, v);
    std::vector<std::uint8_t> file;
    // n counts the region bytes but not its own four. nDelta makes it disagree with the real size:
    // with no rectangles and -1 it is 31, one short of the header.
    putU32(file, static_cast<std::uint32_t>(static_cast<int>(region.size()) + nDelta));
    for (std::uint8_t byte : region) file.push_back(byte);
    return file;
}

TEST(MaskFile, LengthsAreCheckedBeforeUse) {
    const auto good = maskFile(2, 2);
    const auto data = maskRegionData(good);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), 32u + 2 * 16);
    // The result points into the caller's buffer, so that buffer has to outlive it.
    EXPECT_EQ(data->data(), good.data() + 4);

    auto trailing = good;
    trailing.push_back(0xAA); // bytes after n are not region data
    EXPECT_EQ(maskRegionData(trailing)->size(), 64u);

    struct Bad { const char* what; std::vector<std::uint8_t> file; };
    // A count of 3 needs 32 + 3 * 16 = 80 bytes where n is 64. 0x10000000 * 16 is 2^32, which
    // wraps to 0 in 32 bits and would then seem to fit; 4 + 0xFFFFFFFF likewise wraps to 3.
    const Bad bad[] = {
        {"empty", {}},
        {"only part of n", {1, 0}},
        {"n larger than the file", maskFile(2, 2, 1, 32, 1)},
        {"n smaller than a header", maskFile(0, 0, 1, 32, -1)},
        {"count past n", maskFile(3, 2)},
        {"count that overflows 32 bits", maskFile(0x10000000, 2)},
        {"not rectangles", maskFile(2, 2, 2)},
        {"wrong header size", maskFile(2, 2, 1, 48)},
        {"n of 0xFFFFFFFF", [] { std::vector<std::uint8_t> f{0xFF, 0xFF, 0xFF, 0xFF}; f.resize(64); return f; }()},
    };
    for (const auto& b : bad) EXPECT_FALSE(maskRegionData(b.file)) << b.what;
}

} // namespace
} // namespace lumox::mainframe
