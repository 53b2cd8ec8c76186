/*
 * Checks the flags text, creation, exec, test and compile of a RegExp object without any script
 * engine around it. Each test makes its own object through Make and passes in a MatchRecord where
 * it searches. Several tests run steps in sequence on one object, because what they check is the
 * lastIndex or the expression that the step before left behind.
 */
#include "engine/builtins/regexp/regexp_object.h"

#include <gtest/gtest.h>

namespace lumox::regexp {
namespace {

std::unique_ptr<RegExp> Make(std::u16string_view pattern, Flags flags = 0) {
    CreateResult created = RegExp::Create(pattern, flags);
    // A non-fatal check, since gtest's ASSERT macros need a function returning void. A null
    // pointer is therefore still returned, and callers that dereference it at once rely on the
    // pattern being good.
    EXPECT_NE(created.regexp, nullptr) << "pattern does not compile";
    // The move must be written out: a member of a local is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(created.regexp);
}

// Parsing skips unknown letters, takes the known ones in any order and tells case apart; printing
// has one fixed order, whatever the order of the bits given.
TEST(RegExpFlags, ParseAndPrintInTheirOwnOrder) {
    EXPECT_EQ(ParseFlags(u"gx"), kGlobal);
    EXPECT_EQ(ParseFlags(u"mig"), kAllFlags);
    EXPECT_EQ(ParseFlags(u"G I"), 0u);
    EXPECT_EQ(FlagsText(kMultiline | kGlobal), u"gm");
}

// The slash in "a/b" is printed without an escape, and the stray bits given with "x" disappear
// from the text.
TEST(RegExpObject, CreationStoresThePatternAndFlags) {
    struct {
        std::u16string_view pattern;
        Flags flags;
        std::u16string_view text;
    } const cases[] = {
        {u"", 0, u"/^/"},
        {u"ab+c", kGlobal | kIgnoreCase, u"/ab+c/gi"},
        {u"a/b", kMultiline | kIgnoreCase, u"/a/b/im"},
        {u"x", 0xF0 | kGlobal, u"/x/g"},
    };
    for (const auto& c : cases) {
        auto regexp = Make(c.pattern, c.flags);
        ASSERT_NE(regexp, nullptr);
        EXPECT_EQ(regexp->ToString(), c.text);
        EXPECT_EQ(regexp->lastIndex(), 0u);
    }
    auto empty = Make(u"");
    EXPECT_EQ(empty->source(), u"^");
    MatchRecord record;
    // The stored "^" matches at 0 with no length, so the result is one empty element and not a
    // missing match.
    EXPECT_EQ(empty->Exec(record, u"abc"), (ExecResult{{u""}, 0}));
}

TEST(RegExpObject, ABadPatternGivesNoObjectAndTheWarning) {
    CreateResult created = RegExp::Create(u"(", 0);
    EXPECT_EQ(created.regexp, nullptr);
    EXPECT_EQ(created.warning, u"RegExp runtime error: Unmatched marking parenthesis ( or \\(.");

    // The complexity message is the longest of the library: the warning is cut at 255 units.
    CreateResult nested = RegExp::Create(std::u16string(500, u'(') + std::u16string(500, u')'), 0);
    EXPECT_EQ(nested.regexp, nullptr);
    EXPECT_EQ(nested.warning.size(), 255u);
    // rfind with position 0 can only match at the front, so this is a test for the prefix.
    EXPECT_EQ(nested.warning.rfind(u"RegExp runtime error: The complexity of matching", 0), 0u);
}

// In (a)|(b) on "b", group 1 is unset, so the matched group 2 is not reported either. The Cyrillic
// and accented case shows that ignoring case still returns the units as they stand in the text.
TEST(RegExpObject, ExecGivesTheMatchAndTheGroupsUpToTheFirstUnsetOne) {
    MatchRecord record;
    EXPECT_EQ(Make(u"b")->Exec(record, u"abc"), (ExecResult{{u"b"}, 1}));
    EXPECT_EQ(Make(u"(a)|(b)")->Exec(record, u"b"), (ExecResult{{u"b"}, 0}));
    EXPECT_EQ(Make(u"(a)(b)?(c)")->Exec(record, u"xac"), (ExecResult{{u"ac", u"a"}, 1}));
    EXPECT_EQ(Make(u"(é+)(Ж)", kIgnoreCase)->Exec(record, u"-ÉéжЖ"),
              (ExecResult{{u"Éé\u0436", u"Éé", u"\u0436"}, 1}));
    EXPECT_EQ(Make(u"x")->Exec(record, u"abc"), std::nullopt);
}

// Starts at 0, 1 and 3 in turn: the matches end at 1 and 3, and the search from 3, the text's
// length, fails and resets lastIndex.
TEST(RegExpObject, GlobalExecWalksThroughTheTextWithLastIndex) {
    auto regexp = Make(u"a", kGlobal);
    MatchRecord record;
    EXPECT_EQ(regexp->Exec(record, u"aXa"), (ExecResult{{u"a"}, 0}));
    EXPECT_EQ(regexp->lastIndex(), 1u);
    EXPECT_EQ(regexp->Exec(record, u"aXa"), (ExecResult{{u"a"}, 2}));
    EXPECT_EQ(regexp->lastIndex(), 3u);
    EXPECT_EQ(regexp->Exec(record, u"aXa"), std::nullopt);
    EXPECT_EQ(regexp->lastIndex(), 0u);
}

TEST(RegExpObject, NonGlobalSearchesStartAtLastIndexWithoutMovingIt) {
    auto regexp = Make(u"a");
    MatchRecord record;
    regexp->setLastIndex(1);
    EXPECT_EQ(regexp->Exec(record, u"aa"), (ExecResult{{u"a"}, 1}));
    EXPECT_EQ(regexp->lastIndex(), 1u);
    // Only "b" is left to search from 1. A global object would go back to 0 on this failure; this
    // one keeps 1.
    EXPECT_FALSE(regexp->Test(record, u"ab"));
    EXPECT_EQ(regexp->lastIndex(), 1u);

    // Beyond the end: the empty tail is searched.
    auto anything = Make(u"x*");
    anything->setLastIndex(100);
    EXPECT_EQ(anything->Exec(record, u"ab"), (ExecResult{{u""}, 2}));
}

TEST(RegExpObject, TestMovesAGlobalLastIndexLikeExec) {
    auto regexp = Make(u"b+", kGlobal);
    MatchRecord record;
    EXPECT_TRUE(regexp->Test(record, u"abba"));
    EXPECT_EQ(regexp->lastIndex(), 3u);
    EXPECT_EQ(record.pairs[0], (MatchPair{1, 3}));
    EXPECT_FALSE(regexp->Test(record, u"abba"));
    EXPECT_EQ(regexp->lastIndex(), 0u);
    EXPECT_FALSE(record.pairs[0].IsSet()) << "a failed search leaves the record cleared";
}

// One object is recompiled three times, so flags and lastIndex carry over from step to step unless
// a step replaces them.
TEST(RegExpObject, RecompileReplacesPatternAndFlags) {
    auto regexp = Make(u"a", kGlobal);
    regexp->setLastIndex(2);
    std::u16string warning;
    EXPECT_TRUE(regexp->Recompile(u"b", 0, warning));
    EXPECT_FALSE(regexp->global());
    EXPECT_EQ(regexp->lastIndex(), 2u) << "compile leaves lastIndex";
    EXPECT_EQ(regexp->ToString(), u"/b/");
    EXPECT_TRUE(warning.empty());

    // Stored unchanged, an empty pattern included; compiled in the extended syntax, where "\"
    // is literal inside a list.
    EXPECT_TRUE(regexp->Recompile(u"", kIgnoreCase, warning));
    EXPECT_EQ(regexp->ToString(), u"//i");
    EXPECT_TRUE(regexp->Recompile(u"[\\n]", 0, warning));
    // The 2 set at the start is still there and equals the length of the text below; without this
    // reset the search would start at its end and find nothing.
    regexp->setLastIndex(0);
    MatchRecord record;
    EXPECT_EQ(regexp->Exec(record, u"a\\"), (ExecResult{{u"\\"}, 1}));
}

// The failed pattern stays readable through source() although nothing can be searched with it, and
// a later good pattern brings the same object back into use.
TEST(RegExpObject, AFailedRecompileLeavesAnObjectThatMatchesNothing) {
    auto regexp = Make(u"b");
    std::u16string warning;
    EXPECT_FALSE(regexp->Recompile(u"(", 0, warning));
    EXPECT_EQ(warning, u"RegExp runtime error: Unmatched marking parenthesis ( or \\(.");
    EXPECT_FALSE(regexp->compiled());
    EXPECT_EQ(regexp->source(), u"(");
    MatchRecord record;
    EXPECT_FALSE(regexp->Test(record, u"b"));
    EXPECT_EQ(regexp->Exec(record, u"b"), std::nullopt);
    EXPECT_TRUE(regexp->Recompile(u"b", 0, warning));
    EXPECT_TRUE(regexp->Test(record, u"b"));
}

} // namespace
} // namespace lumox::regexp
