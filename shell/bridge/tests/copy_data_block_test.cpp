// The WM_COPYDATA block of calls from other programs, read only within its size.
#include "shell/bridge/copy_data_block.h"

#include <gtest/gtest.h>

namespace lumox::bridge {
namespace {

std::optional<ProgramCall> Parse(const std::string& block) { return parseCopyDataBlock(block.data(), block.size()); }

TEST(CopyDataBlock, ReadsChannelFunctionAndArguments) {
    const auto call = Parse(std::string("chan\0add\0" "2\0" "3\0\0", 14));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->channel, "chan");
    EXPECT_EQ(call->function, "add");
    EXPECT_EQ(call->arguments, (std::vector<std::string>{"2", "3"}));
    const auto bare = Parse(std::string("chan\0f\0\0", 9));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->arguments.empty());
    // Bytes after the closing empty text are not read.
    EXPECT_TRUE(Parse(std::string("c\0f\0\0garbage", 12)));
}

TEST(CopyDataBlock, BlocksWithoutTheirTerminatorsOrNamesAreRefused) {
    const std::string refused[] = {
        std::string(""),
        std::string("chan\0add\0" "2", 10),      // a text not terminated inside the block
        std::string("chan\0add\0", 9),           // no closing empty text
        std::string("\0", 1),                    // no channel
        std::string("chan\0\0", 6),              // no function
        std::string("chan", 4),
    };
    for (const std::string& block : refused) EXPECT_FALSE(Parse(block)) << block.size();
    EXPECT_FALSE(parseCopyDataBlock(nullptr, 10));
}

TEST(CopyDataBlock, AnswersThatDoNotFitTheChannelAreEmpty) {
    EXPECT_EQ(channelText("5"), "5");
    EXPECT_EQ(channelText(std::string(65531, 'x')).size(), 65531u);
    EXPECT_EQ(channelText(std::string(65532, 'x')), "");
}

} // namespace
} // namespace lumox::bridge
