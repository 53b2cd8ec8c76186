/*
 * Checks the four String searches for their results and for what they leave behind in the
 * MatchRecord and in lastIndex. Tables cover the plain results, each row with a fresh object and,
 * where one is needed, a fresh record, so rows do not affect each other. The remaining tests run
 * calls in sequence on one object to show which state survives. Match properties are read back
 * with ReadMatchProperty, which needs the searched text beside the record because the record holds
 * only positions.
 */
#include "engine/builtins/regexp/string_searches.h"

#include <gtest/gtest.h>

namespace lumox::regexp {
namespace {

using Strings = std::vector<std::u16string>;
using Text = std::optional<std::u16string>;

// Lives in an unnamed namespace, so it does not clash with the Make of another test file linked
// into the same program.
std::unique_ptr<RegExp> Make(std::u16string_view pattern, Flags flags = 0) {
    auto regexp = RegExp::Create(pattern, flags).regexp;
    EXPECT_NE(regexp, nullptr);
    return regexp;
}

std::unique_ptr<RegExp> Broken() {
    auto regexp = Make(u"a", kGlobal);
    std::u16string warning;
    // The flags are replaced even though the compile fails, so kGlobal is passed again to keep the
    // object global; the last test depends on that.
    EXPECT_FALSE(regexp->Recompile(u"(", kGlobal, warning));
    return regexp;
}

// Expected values are isNull, elements and index, in that order. Without a match the non-global
// form gives null and the global form an empty list. Only the non-global match has an index.
TEST(StringMatch, NonGlobalIsExecAndGlobalCollectsEveryMatch) {
    struct {
        std::u16string_view pattern;
        Flags flags;
        std::u16string_view text;
        StringMatchResult expected;
    } const cases[] = {
        {u"x", 0, u"abc", {true, {}, {}}},
        {u"x", kGlobal, u"abc", {false, {}, {}}},
        {u"a", kGlobal, u"aaa", {false, {u"a", u"a", u"a"}, {}}},
        {u"x*", kGlobal, u"abc", {false, {u"", u"", u"", u""}, {}}},
        {u"(b)(c)", 0, u"abc", {false, {u"bc", u"b", u"c"}, 1}},
        {u"[а-я]+", kGlobal | kIgnoreCase, u"Мир и МАЙ", {false, {u"Мир", u"и", u"МАЙ"}, {}}},
    };
    for (const auto& c : cases) {
        auto regexp = Make(c.pattern, c.flags);
        MatchRecord record;
        EXPECT_EQ(StringMatch(*regexp, record, c.text), c.expected);
        // Holds for both forms: a non-global object never moved from 0, and a global one is set
        // back when its walk ends.
        EXPECT_EQ(regexp->lastIndex(), 0u);
    }
}

// After the match at 3 one more search runs from 4 and fails on "c"; the properties must still
// describe the "2".
TEST(StringMatch, GlobalLeavesTheRecordOnTheLastMatchFound) {
    auto regexp = Make(u"(\\d)", kGlobal);
    MatchRecord record;
    StringMatch(*regexp, record, u"a1b2c");
    EXPECT_EQ(ReadMatchProperty(record, u"a1b2c", MatchProperty::kLastMatch), Text(u"2"));
    EXPECT_EQ(ReadMatchProperty(record, u"a1b2c", MatchProperty::kLeftContext), Text(u"a1b"));
    EXPECT_EQ(ReadMatchProperty(record, u"a1b2c", MatchProperty::kGroup1), Text(u"2"));
}

// Text outside the match is copied around the expansion, so "$`|$'" for the b of "abc" gives a,
// then "a|c", then c. In the "$12" row the 2 is plain text after group 1.
TEST(StringReplace, ExpandsTheTemplateForEachMatch) {
    struct {
        std::u16string_view pattern;
        Flags flags;
        std::u16string_view text;
        std::u16string_view replacement;
        std::u16string_view expected;
    } const cases[] = {
        {u"b", 0, u"abc", u"[$&]", u"a[b]c"},
        {u"(b)", 0, u"abc", u"$1$1", u"abbc"},
        {u"b", 0, u"abc", u"$$", u"a$c"},
        {u"b", 0, u"abc", u"$x$0$", u"a$x$0$c"},
        {u"b", 0, u"abc", u"$`|$'", u"aa|cc"},
        {u"(b)", 0, u"abc", u"$2$9", u"ac"},
        {u"(b)", 0, u"abc", u"$12", u"ab2c"},
        {u"(a)(b)(x)?", 0, u"abc", u"<$+>", u"<b>c"},
        {u"(x)?b", 0, u"abc", u"<$+>", u"a<>c"},
        {u"(\\w)(\\d)", kGlobal, u"a1 b2", u"$2$1", u"1a 2b"},
        {u"-", kGlobal, u"a-b-c", u"$`", u"aabbc"},  // global: only the text since the last match
        {u"^a", kGlobal, u"aaa", u"b", u"bbb"},      // each remainder is a text of its own
        {u"x*", kGlobal, u"abc", u"-", u"abc"},      // empty matches are never replaced
        {u"$", 0, u"abc", u"!", u"abc"},
        {u"x*", 0, u"abxc", u"-", u"ab-c"},          // the first non-empty match
        {u"é", kGlobal | kIgnoreCase, u"ÉtÉ", u"e", u"ete"},
        {u"a", kGlobal, u"", u"b", u""},
    };
    for (const auto& c : cases) {
        auto regexp = Make(c.pattern, c.flags);
        MatchRecord record;
        // The pattern is narrowed unit by unit for the failure message only, so non-ASCII letters
        // may look wrong there without affecting the check.
        EXPECT_EQ(StringReplace(*regexp, record, c.text, c.replacement), c.expected)
            << "pattern " << std::string(c.pattern.begin(), c.pattern.end());
    }
}

TEST(StringReplace, NonGlobalStartsAtLastIndexAndLeavesIt) {
    auto regexp = Make(u"a");
    regexp->setLastIndex(1);
    MatchRecord record;
    // The first a is copied without a search, the second is replaced and the third is the tail.
    EXPECT_EQ(StringReplace(*regexp, record, u"aaa", u"b"), u"aba");
    EXPECT_EQ(regexp->lastIndex(), 1u);
    // The record holds positions in the whole text.
    EXPECT_EQ(record.pairs[0], (MatchPair{1, 2}));

    // The preset 2 has no effect on a global object: all three letters are replaced, and the last
    // match, at 2, leaves "aa" as its left context.
    auto global = Make(u"a", kGlobal);
    global->setLastIndex(2);
    EXPECT_EQ(StringReplace(*global, record, u"aaa", u"b"), u"bbb");
    EXPECT_EQ(global->lastIndex(), 0u);
    EXPECT_EQ(ReadMatchProperty(record, u"aaa", MatchProperty::kLeftContext), Text(u"aa"));
}

// Empty matches are found at 0 and 1 and both are recorded although neither is replaced. The loop
// ends at 2, the length, so no match at the end is recorded.
TEST(StringReplace, RecordDescribesTheLastMatchStepppedOver) {
    auto regexp = Make(u"x*", kGlobal);
    MatchRecord record;
    EXPECT_EQ(StringReplace(*regexp, record, u"ab", u"-"), u"ab");
    EXPECT_EQ(record.pairs[0], (MatchPair{1, 1}));
}

TEST(StringSearch, GivesTheStartOrMinusOne) {
    MatchRecord record;
    EXPECT_EQ(StringSearch(*Make(u"c"), record, u"abcabc"), 2);
    EXPECT_EQ(StringSearch(*Make(u"x"), record, u"abc"), -1);
    auto global = Make(u"c", kGlobal);
    // The three calls start at 0, 3 and 6. The last start is the length of the text, so that
    // search fails, returns lastIndex to 0 and leaves the record cleared.
    EXPECT_EQ(StringSearch(*global, record, u"abcabc"), 2);
    EXPECT_EQ(global->lastIndex(), 3u);
    EXPECT_EQ(StringSearch(*global, record, u"abcabc"), 5);
    EXPECT_EQ(StringSearch(*global, record, u"abcabc"), -1);
    EXPECT_EQ(global->lastIndex(), 0u);
    EXPECT_FALSE(record.pairs[0].IsSet());
}

// Matches at either end give empty pieces, as "-a-" shows. A limit of 0 gives no pieces at all,
// while an empty text without a match gives one empty piece.
TEST(StringSplit, CutsAtEveryMatchUpToTheLimit) {
    struct {
        std::u16string_view pattern;
        std::u16string_view text;
        std::uint32_t limit;
        Strings expected;
    } const cases[] = {
        {u"-", u"a-b-c", 2147483647, {u"a", u"b", u"c"}},
        {u"-", u"a-b-c", 2, {u"a", u"b"}},
        {u"-", u"a-b-c", 0, {}},
        {u"-", u"-a-", 0xFFFFFFFF, {u"", u"a", u""}},
        {u"x*", u"ab", 2147483647, {u"", u"a", u"b", u""}},
        {u"(-)", u"a-b", 2147483647, {u"a", u"b"}},  // groups are not reported
        {u"\\s+", u"één  twee", 2147483647, {u"één", u"twee"}},
        {u"x", u"", 2147483647, {u""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringSplit(*Make(c.pattern), c.text, c.limit), c.expected);
    }
}

TEST(StringSplit, TouchesNeitherRecordNorLastIndex) {
    auto regexp = Make(u"b", kGlobal);
    MatchRecord record;
    // Gives the record a match and moves lastIndex to 2, so that a change by the split would show.
    ASSERT_TRUE(regexp->Test(record, u"abc"));
    MatchRecord before = record;
    // The split starts at 0 despite lastIndex 2; starting from there would miss the first cut, at
    // 1.
    EXPECT_EQ(StringSplit(*regexp, u"xbybz", 10), (Strings{u"x", u"y", u"z"}));
    EXPECT_EQ(record.pairs, before.pairs);
    EXPECT_EQ(regexp->lastIndex(), 2u);
}

// What RegExp.lastMatch, $1 and leftContext read after each kind of search of "a1b2" with the
// expression (\d); the input is the text the search recorded.
TEST(StringSearches, LastMatchPropertiesAfterEachKindOfSearch) {
    // Static, so the lambdas can use it without a capture; a lambda with captures would not
    // convert to the function pointer in the table.
    static constexpr std::u16string_view kText = u"a1b2";
    struct {
        const char* what;
        Flags flags;
        void (*search)(RegExp&, MatchRecord&);
        Text lastMatch, group1, leftContext;
    } const cases[] = {
        {"exec", 0, [](RegExp& re, MatchRecord& r) { re.Exec(r, kText); }, u"1", u"1", u"a"},
        {"test twice, global", kGlobal,
         [](RegExp& re, MatchRecord& r) { re.Test(r, kText); re.Test(r, kText); },
         u"2", u"2", u"a1b"},
        {"match", 0, [](RegExp& re, MatchRecord& r) { StringMatch(re, r, kText); }, u"1", u"1", u"a"},
        {"match, global", kGlobal, [](RegExp& re, MatchRecord& r) { StringMatch(re, r, kText); },
         u"2", u"2", u"a1b"},
        {"replace", 0, [](RegExp& re, MatchRecord& r) { StringReplace(re, r, kText, u"-"); },
         u"1", u"1", u"a"},
        {"replace, global", kGlobal,
         [](RegExp& re, MatchRecord& r) { StringReplace(re, r, kText, u"-"); }, u"2", u"2", u"a1b"},
        {"search", 0, [](RegExp& re, MatchRecord& r) { StringSearch(re, r, kText); }, u"1", u"1", u"a"},
        {"failed search", 0,
         [](RegExp& re, MatchRecord& r) { re.Exec(r, kText); StringSearch(re, r, u"xyz"); },
         std::nullopt, std::nullopt, std::nullopt},
        {"split after exec", 0,
         [](RegExp& re, MatchRecord& r) { re.Exec(r, kText); StringSplit(re, u"5x6", 9); },
         u"1", u"1", u"a"},
    };
    // Properties are read against kText even in the row that last searched "xyz": its record is
    // cleared, so there are no positions to apply to the text. In the split row the values are
    // those of the exec before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto regexp = Make(u"(\\d)", c.flags);
        MatchRecord record;
        record.Clear();
        c.search(*regexp, record);
        EXPECT_EQ(ReadMatchProperty(record, kText, MatchProperty::kLastMatch), c.lastMatch);
        EXPECT_EQ(ReadMatchProperty(record, kText, MatchProperty::kGroup1), c.group1);
        EXPECT_EQ(ReadMatchProperty(record, kText, MatchProperty::kLeftContext), c.leftContext);
    }
}

// With no expression each search fails at its first step, so replace returns the text as it was
// and split returns it as a single piece.
TEST(StringSearches, AnObjectWhoseCompileFailedMatchesNothing) {
    auto regexp = Broken();
    MatchRecord record;
    EXPECT_EQ(StringMatch(*regexp, record, u"aaa"), (StringMatchResult{false, {}, {}}));
    EXPECT_EQ(StringReplace(*regexp, record, u"aaa", u"b"), u"aaa");
    EXPECT_EQ(StringSearch(*regexp, record, u"aaa"), -1);
    EXPECT_EQ(StringSplit(*regexp, u"aaa", 5), (Strings{u"aaa"}));
    std::u16string warning;
    // Fails again but drops the global flag, so the same call to StringMatch now gives null
    // instead of an empty list.
    regexp->Recompile(u"(", 0, warning);
    EXPECT_EQ(StringMatch(*regexp, record, u"aaa"), (StringMatchResult{true, {}, {}}));
}

} // namespace
} // namespace lumox::regexp
