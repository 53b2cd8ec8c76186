/*
 * Fills records by real searches through RegExp::Exec, then reads properties from them with the
 * searched text, with a shorter one, or with none. This covers both halves of the contract: which
 * pair a property uses, and when positions that were once valid must read as null.
 */
#include "engine/builtins/regexp/match_record.h"

#include "engine/builtins/regexp/regexp_object.h"

#include <gtest/gtest.h>

namespace lumox::regexp {
namespace {

using P = MatchProperty;
using Text = std::optional<std::u16string>;

// A failed creation or search is reported here, so it cannot pass unnoticed as the null that many
// expectations ask for.
MatchRecord RecordOf(std::u16string_view pattern, std::u16string_view text) {
    MatchRecord record;
    record.Clear();
    auto regexp = RegExp::Create(pattern, 0).regexp;
    EXPECT_TRUE(regexp && regexp->Exec(record, text));
    return record;
}

TEST(MatchRecord, PropertiesOfTheLastMatch) {
    MatchRecord record = RecordOf(u"b", u"abc");
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kLastMatch), Text(u"b"));
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kLeftContext), Text(u"a"));
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kRightContext), Text(u"c"));
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kGroup1), std::nullopt);
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kLastParen), std::nullopt);

    // Group 1 took no part, so the run ends before it starts: lastParen is null although group 2
    // has text.
    record = RecordOf(u"(a)|(b)", u"b");
    EXPECT_EQ(ReadMatchProperty(record, u"b", P::kGroup1), std::nullopt);
    EXPECT_EQ(ReadMatchProperty(record, u"b", P::kGroup2), Text(u"b"));
    EXPECT_EQ(ReadMatchProperty(record, u"b", P::kLastParen), std::nullopt);

    std::u16string_view text = u"x123456789y";
    record = RecordOf(u"(1)(2)(3)(4)(5)(6)(7)(8)(9)", text);
    EXPECT_EQ(ReadMatchProperty(record, text, P::kGroup9), Text(u"9"));
    EXPECT_EQ(ReadMatchProperty(record, text, P::kLastParen), Text(u"9"));

    // The run of set groups stops at the first unset one.
    record = RecordOf(u"(a)(b)(x)?(c)", u"abc");
    // Group 4 matched "c", but group 3 is unset, so the answer is group 2.
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kLastParen), Text(u"b"));
}

TEST(MatchRecord, EverythingIsNullWithoutAStringInput) {
    MatchRecord record = RecordOf(u"(b)", u"abc");
    // Covers the whole enumeration as long as kRightContext stays its last member.
    for (int p = 0; p <= static_cast<int>(P::kRightContext); ++p) {
        EXPECT_EQ(ReadMatchProperty(record, std::nullopt, static_cast<P>(p)), std::nullopt);
    }
    MatchRecord cleared;
    cleared.Clear();
    EXPECT_EQ(ReadMatchProperty(cleared, u"abc", P::kLastMatch), std::nullopt);
    EXPECT_EQ(ReadMatchProperty(cleared, u"abc", P::kRightContext), std::nullopt);
}

// A mutable input string can shrink after the search: positions beyond it read as null.
TEST(MatchRecord, PositionsBeyondAShorterInputReadAsNull) {
    // Records the whole match as {1, 3}, group 1 as {1, 2} and group 2 as {2, 3}. Cut to "ab", the
    // input has size 2, so only group 1 still fits.
    MatchRecord record = RecordOf(u"(b)(c)", u"abcd");
    EXPECT_EQ(ReadMatchProperty(record, u"ab", P::kGroup1), Text(u"b"));
    EXPECT_EQ(ReadMatchProperty(record, u"ab", P::kGroup2), std::nullopt);
    EXPECT_EQ(ReadMatchProperty(record, u"ab", P::kLastMatch), std::nullopt);
    EXPECT_EQ(ReadMatchProperty(record, u"ab", P::kLeftContext), std::nullopt);
    EXPECT_EQ(ReadMatchProperty(record, u"ab", P::kRightContext), std::nullopt);
    // The match ends exactly at the new end, so nothing is left to its right: an empty text, not
    // null.
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kRightContext), Text(u""));
    EXPECT_EQ(ReadMatchProperty(record, u"abc", P::kLastParen), Text(u"c"));
    // Group 1 would still fit, but lastParen also requires the whole match to fit.
    EXPECT_EQ(ReadMatchProperty(record, u"ab", P::kLastParen), std::nullopt);
}

} // namespace
} // namespace lumox::regexp
