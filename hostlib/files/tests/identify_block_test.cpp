// The identification block: texts with each word's high byte first, trailing spaces cut, the
// drive-type bits, the numbers, and input shorter than the block.
#include "hostlib/files/identify_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::files {
namespace {

// A block with `text` in words first.. (high byte first), padded with spaces to `words` words.
void PutText(std::vector<std::uint8_t>& block, std::size_t first, std::size_t words, std::string text) {
    // Pads a short text with spaces and cuts a long one, so the loop below always has two
    // characters for each word.
    text.resize(words * 2, ' ');
    for (std::size_t i = 0; i < words; ++i) {
        // The characters swap places within a word: for WD at word 27, byte 54 gets D and byte 55
        // gets W.
        block[2 * (first + i)] = static_cast<std::uint8_t>(text[2 * i + 1]);
        block[2 * (first + i) + 1] = static_cast<std::uint8_t>(text[2 * i]);
    }
}
void PutWord(std::vector<std::uint8_t>& block, std::size_t index, std::uint16_t value) {
    // Numbers go low byte first, unlike texts: 0x4000 at word 21 puts 0x00 in byte 42 and 0x40 in
    // byte 43.
    block[2 * index] = static_cast<std::uint8_t>(value);
    block[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(IdentifyBlockTest, ReadsTextsAndNumbers) {
    std::vector<std::uint8_t> block(512, 0);
    PutText(block, 27, 20, "WDC WD5000AAKX-00ERMA0");
    PutText(block, 10, 10, "     WD-WCC2EXXXXXXX");   // leading spaces stay
    PutText(block, 23, 4, "15.01H15");
    PutWord(block, 0, 0x0040);
    PutWord(block, 1, 16383);
    PutWord(block, 3, 16);
    PutWord(block, 6, 63);
    PutWord(block, 21, 0x4000);
    const auto identity = ParseIdentifyBlock(block);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->modelNumber, "WDC WD5000AAKX-00ERMA0");
    EXPECT_EQ(identity->serialNumber, "     WD-WCC2EXXXXXXX");
    EXPECT_EQ(identity->revisionNumber, "15.01H15");
    EXPECT_EQ(identity->driveType, "Fixed");
    EXPECT_EQ(identity->cylinders, 16383u);
    EXPECT_EQ(identity->heads, 16u);
    EXPECT_EQ(identity->sectors, 63u);
    // The word counts units of 512 bytes: 16384 * 512 = 8388608, which no longer fits 16 bits.
    EXPECT_EQ(identity->bufferSize, 0x4000u * 512);
}

TEST(IdentifyBlockTest, DriveTypeBits) {
    struct Case {
        std::uint16_t word0;
        const char* type;
    };
    // Bit 7 means removable and wins over bit 6, as 0x00C0 shows. 0xFF3F sets every bit except
    // these two and stays unknown; 0x8A40 shows that the higher bits do not matter.
    const Case cases[] = {{0x0080, "Removable"}, {0x00C0, "Removable"}, {0x0040, "Fixed"}, {0x0000, "Unknown"},
                          {0xFF3F, "Unknown"}, {0x8A40, "Fixed"}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block(512, 0);
        PutWord(block, 0, c.word0);
        EXPECT_EQ(ParseIdentifyBlock(block)->driveType, c.type) << std::hex << c.word0;
    }
}

TEST(IdentifyBlockTest, ShortInputIsNoBlockAndLongerInputIsCutAtTheBlock) {
    // One byte short of the 512-byte block gives no result at all, not a partly filled one.
    EXPECT_FALSE(ParseIdentifyBlock(std::vector<std::uint8_t>(511, 0x41)));
    EXPECT_FALSE(ParseIdentifyBlock({}));
    std::vector<std::uint8_t> zeros(512, 0);
    const auto empty = ParseIdentifyBlock(zeros);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->modelNumber, "") << "NUL padding is cut like spaces";
    EXPECT_EQ(empty->bufferSize, 0u);
    // The resize keeps the 512 zeros and adds 88 bytes of 0x41 behind them, so a letter A in the
    // model number would mean reading beyond the block.
    zeros.resize(600, 0x41);
    EXPECT_EQ(ParseIdentifyBlock(zeros)->modelNumber, "");
}

} // namespace
} // namespace lumox::files
