/*
 * Checks the text helpers at their edges with fixed inputs: clamped number reading, start
 * positions at and past the end, split limits and overlapping matches; the tests share no state.
 */
#include "engine/builtins/string/text_functions.h"

#include <gtest/gtest.h>

namespace lumox::text {
namespace {

// Digits beyond the 32-bit range clamp to its ends instead of wrapping, so 2147483648 reads as
// 2147483647; a sign must touch its digits, so "- 1" gives 0.
TEST(LeadingDecimal, ReadsAsTheWideIntegerConversionWithA32BitLong) {
    const struct {
        std::u16string_view text;
        std::int32_t value;
    } cases[] = {
        {u"105", 105},           {u"  \t\n-42x", -42},          {u"+7", 7},
        {u"", 0},                {u"x1", 0},                    {u"- 1", 0},
        {u"2147483647", 2147483647}, {u"2147483648", 2147483647}, {u"99999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1}, {u"-99999999999", -2147483647 - 1}, {u"00012", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingDecimal(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TextSearches, BoundsOfIndexOfAndLastIndexOf) {
    EXPECT_EQ(IndexOf(u"abc", u"", 3), 3);
    EXPECT_EQ(IndexOf(u"abc", u"", 4), -1);
    EXPECT_EQ(IndexOf(u"abcabc", u"bc", 2), 4);
    EXPECT_EQ(LastIndexOf(u"abcabc", u"bc", 1000), 4);
    // The last bc starts at 4, past the start limit 3, so the match at 1 is returned.
    EXPECT_EQ(LastIndexOf(u"abcabc", u"bc", 3), 1);
    EXPECT_EQ(LastIndexOf(u"ab", u"abc", 0), -1);
    EXPECT_EQ(LastIndexOf(u"", u"", 0), 0);
}

TEST(TextSplitAndReplace, LimitsAndOverlaps) {
    using Parts = std::vector<std::u16string>;
    EXPECT_EQ(SplitText(u"a,b,,c,", u",", 100), (Parts{u"a", u"b", u"", u"c", u""}));
    // The limit drops the rest: c is neither returned nor joined to b.
    EXPECT_EQ(SplitText(u"a,b,c", u",", 2), (Parts{u"a", u"b"}));
    EXPECT_EQ(SplitText(u"a,b,c", u",", 3), (Parts{u"a", u"b", u"c"}));
    EXPECT_EQ(SplitText(u"aaa", u"aa", 10), (Parts{u"", u"a"}));
    EXPECT_EQ(SplitText(u"abc", u"", 2), (Parts{u"a", u"b"}));
    EXPECT_EQ(SplitText(u"abc", u"x", 0), Parts{});
    EXPECT_EQ(ReplaceText(u"aaaa", u"aa", u"b", true), u"bb");
    // Inserted text is not searched again; otherwise replacing a by aa would never end.
    EXPECT_EQ(ReplaceText(u"aaa", u"a", u"aa", true), u"aaaaaa");
    EXPECT_EQ(ReplaceText(u"abc", u"", u"x", true), u"abc");
}

} // namespace
} // namespace lumox::text
