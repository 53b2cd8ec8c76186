// The call message between programs: blocks read only within their size, blocks built for every
// call that can be said, and the answer read only within the channel's view and its NUL.
#include "hostlib/system/copy_data_block.h"

#include <gtest/gtest.h>

namespace lumox::system {
namespace {

using Texts = std::vector<std::string>;

std::optional<ProgramCall> Parse(const std::string& block) { return parseCopyDataBlock(block.data(), block.size()); }

TEST(CopyDataBlock, ReadsChannelFunctionAndArguments) {
    const auto call = Parse(std::string("chan\0add\0" "2\0" "3\0\0", 14));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->channel, "chan");
    EXPECT_EQ(call->function, "add");
    EXPECT_EQ(call->arguments, (Texts{"2", "3"}));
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
    // cbData short of the whole block: only what it counts is read.
    const std::string whole("chan\0add\0" "2\0\0", 12);
    for (std::size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(parseCopyDataBlock(whole.data(), size)) << size;
    EXPECT_TRUE(parseCopyDataBlock(whole.data(), whole.size()));
}

TEST(CopyDataBlock, BuiltBlocksCountEveryNulAndParseBackToTheCall) {
    const auto block = buildCopyDataBlock("chan", "f", {"a", "b"});
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, std::string("chan\0f\0a\0b\0\0", 12));
    struct Case {
        std::string channel, function;
        Texts arguments;
    } cases[] = {
        {"chan", "f", {}},
        {"Local\\name with spaces", "sum", {"1", "two words", std::string(70000, 'x')}},
        {"c", "g", {"\xe9t\xe9", ";", "=", "\x01"}},
    };
    for (const Case& c : cases) {
        const auto built = buildCopyDataBlock(c.channel, c.function, c.arguments);
        ASSERT_TRUE(built) << c.function;
        const auto call = Parse(*built);
        ASSERT_TRUE(call) << c.function;
        EXPECT_EQ(call->channel, c.channel);
        EXPECT_EQ(call->function, c.function);
        EXPECT_EQ(call->arguments, c.arguments);
    }
}

TEST(CopyDataBlock, CallsTheBlockCannotSayAreNotBuilt) {
    const std::string nul("a\0b", 3);
    struct Case {
        std::string channel, function;
        Texts arguments;
    } cases[] = {
        {"", "f", {}},
        {"chan", "", {}},
        {"chan", "f", {"a", ""}},  // would end the list after "a"
        {nul, "f", {}},
        {"chan", nul, {}},
        {"chan", "f", {nul}},      // would arrive as two arguments
    };
    for (const Case& c : cases) EXPECT_FALSE(buildCopyDataBlock(c.channel, c.function, c.arguments)) << c.function;
}

TEST(CopyDataBlock, ArgumentTextsSplitAtCommasWithoutEmptyPieces) {
    struct Case {
        const char* text;
        Texts pieces;
    } cases[] = {
        {"a,b,,c,", {"a", "b", "c"}},
        {"", {}},
        {",,,", {}},
        {"one", {"one"}},
        {",x", {"x"}},
        {" a , b ", {" a ", " b "}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitCallArguments(c.text), c.pieces) << c.text;
}

TEST(CopyDataBlock, AnswersThatDoNotFitTheChannelAreEmpty) {
    EXPECT_EQ(channelText("5"), "5");
    EXPECT_EQ(channelText(std::string(65531, 'x')).size(), 65531u);
    EXPECT_EQ(channelText(std::string(65532, 'x')), "");
}

// A channel view of `size` bytes holding `text` at the offset.
std::string View(std::size_t size, const std::string& text) {
    std::string view(size, '\0');
    const std::size_t fits = std::min(text.size(), size - kChannelTextOffset);
    view.replace(kChannelTextOffset, fits, text, 0, fits);
    return view;
}

TEST(CopyDataBlock, TheAnswerIsBoundedByTheLengthTheViewAndItsNul) {
    const std::string full = View(kChannelSize, std::string(65531, 'y'));
    EXPECT_EQ(channelAnswer(full.data(), full.size(), 65531), std::string(65531, 'y'));
    // An answer too long for the channel came as an empty text.
    const std::string empty = View(kChannelSize, "");
    EXPECT_FALSE(channelAnswer(empty.data(), empty.size(), 65532));
    // Nothing answered, or an error: whatever the channel holds from before is not the answer.
    const std::string stale = View(kChannelSize, "old");
    for (long length : {0L, -1L}) EXPECT_FALSE(channelAnswer(stale.data(), stale.size(), length)) << length;
    // The text ends at its NUL, at the length and at the channel's end.
    EXPECT_EQ(channelAnswer(stale.data(), stale.size(), 100), "old");
    EXPECT_EQ(channelAnswer(stale.data(), stale.size(), 2), "ol");
    std::string unterminated(kChannelSize, 'z');
    EXPECT_EQ(channelAnswer(unterminated.data(), unterminated.size(), 1L << 30)->size(), kChannelTextMax);
    // A view smaller than the channel: never read past it.
    const std::string small = View(4096, std::string(5000, 'q'));
    EXPECT_EQ(channelAnswer(small.data(), small.size(), 5000)->size(), 4096u - kChannelTextOffset);
    EXPECT_FALSE(channelAnswer(small.data(), kChannelTextOffset, 10));
    EXPECT_FALSE(channelAnswer(nullptr, kChannelSize, 10));
}

} // namespace
} // namespace lumox::system
