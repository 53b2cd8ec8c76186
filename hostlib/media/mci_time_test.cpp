/*
 * Checks the packing functions against literal words, then reads packed values back byte by byte,
 * with inputs wider than their field and negative ones among the cases.
 */
#include "hostlib/media/mci_time.h"

#include <gtest/gtest.h>

namespace lumox::media {
namespace {

TEST(MciTime, PacksFieldsIntoTheirBytes) {
    struct Case { std::int64_t packed, expected; };
    const Case cases[] = {
        {PackThree(1, 2, 3), 0x030201},
        {PackThree(0x1FF, 0, 0), 0xFF},            // a keeps its low byte
        {PackThree(0, 0x1234, 0), 0x123400},        // b keeps 16 bits, into c's byte
        {PackThree(0, 0, 0x1AB), 0xAB0000},
        {PackFour(1, 2, 3, 4), 0x04030201},
        {PackFour(0, 0, 0, 0xFF), 0xFF000000},      // unsigned, never negative
        {PackFour(-1, 0, 0, -1), 0xFF0000FF},
    };
    for (const Case& c : cases) EXPECT_EQ(c.packed, c.expected) << std::hex << c.expected;
}

TEST(MciTime, ReadsEachByteBack) {
    const std::int64_t packed = PackFour(1, 2, 3, 4);
    for (int index = 0; index < 4; ++index) EXPECT_EQ(PackedField(packed, index), index + 1);
    EXPECT_EQ(PackedField(PackThree(1, 2, 3), 2), 3);
    // All 64 bits of -1 are set, so this shows that the byte is masked after the shift and comes
    // back as 255.
    EXPECT_EQ(PackedField(-1, 3), 0xFF);
}

} // namespace
} // namespace lumox::media
