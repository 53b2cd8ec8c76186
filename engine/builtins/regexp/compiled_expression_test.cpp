/*
 * Checks the option translation, then compiles and searches through the public interface alone.
 * Most search tests are tables of SearchCase rows run through Find, which returns the match pairs
 * or nullopt and also checks that a failed search leaves the caller's pairs untouched. The
 * remaining tests cover the error code and message of bad patterns, the parser's nesting limit,
 * and the two ways a long search is cut off: the library's complexity limit and the deadline.
 */
#include "engine/builtins/regexp/compiled_expression.h"

#include "engine/builtins/regexp/posix_options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace lumox::regexp {
namespace {

namespace rc = boost::regex_constants;

TEST(PosixOptions, StandForTheBoostOptionsOfTheCompileAndExecuteCalls) {
    // The first two values differ by 0xA, two bits for three flags: kGlobal leaves no trace in the
    // options, as it changes neither how a pattern is parsed nor how one search matches.
    EXPECT_EQ(PosixOptions(PatternSyntax::kCreation, 0), 0x301);
    EXPECT_EQ(PosixOptions(PatternSyntax::kCreation, kGlobal | kIgnoreCase | kMultiline), 0x30B);
    EXPECT_EQ(PosixOptions(PatternSyntax::kRecompile, kMultiline), kRegExtended | kRegNewline);

    EXPECT_EQ(SyntaxOptions(kRegPerl), boost::regbase::no_bk_refs | boost::regbase::no_perl_ex);
    EXPECT_EQ(SyntaxOptions(kRegPerl | kRegIcase), boost::regbase::no_bk_refs | boost::regbase::no_perl_ex | rc::icase);
    EXPECT_EQ(SyntaxOptions(kRegExtended), rc::extended);
    // The newline option leaves the syntax as it was and shows up only in the match options, where
    // it stops the dot at a newline.
    EXPECT_EQ(SyntaxOptions(kRegExtended | kRegNewline), rc::extended);
    EXPECT_EQ(MatchOptions(kRegPerl), rc::match_default);
    EXPECT_EQ(MatchOptions(kRegPerl | kRegNewline), rc::match_not_dot_newline);
}

// Compiles and searches in one step. A pattern that does not compile also yields nullopt, so it is
// recorded as a failure first; otherwise it would pass in a row that expects no match.
std::optional<std::vector<MatchPair>> Find(std::u16string_view pattern, Flags flags,
                                           std::u16string_view text, std::size_t from = 0,
                                           PatternSyntax syntax = PatternSyntax::kCreation) {
    CompileError error;
    auto expression = CompiledExpression::Compile(pattern, syntax, flags, error);
    if (!expression) {
        ADD_FAILURE() << "does not compile: " << error.message;
        return std::nullopt;
    }
    // Three pairs hold the whole match and two groups. They start as 99 rather than -1, so that a
    // pair Search wrote as unset can be told from one it never touched.
    std::vector<MatchPair> pairs(3, MatchPair{99, 99});
    if (!expression->Search(SearchText(text), from, pairs)) {
        EXPECT_EQ(pairs, std::vector<MatchPair>(3, MatchPair{99, 99})) << "no pair is written";
        return std::nullopt;
    }
    return pairs;
}

using Pairs = std::vector<MatchPair>;
// Equals {-1, -1}, what Search writes for a group that took no part or that the pattern does not
// have.
constexpr MatchPair kUnset{};

// One table row. The syntax comes last and has a default, so only rows for kRecompile need to name
// it.
struct SearchCase {
    const char* what;
    std::u16string_view pattern;
    Flags flags;
    std::u16string_view text;
    std::size_t from;
    std::optional<Pairs> expected;
    PatternSyntax syntax = PatternSyntax::kCreation;
};

TEST(CompiledExpression, SearchesFromAPositionAsATextOfItsOwn) {
    using enum PatternSyntax;
    // The same list shows how the two syntaxes differ. For kCreation the backslash escapes the
    // bracket, so the list holds just "]" and matches one unit, {1, 2}. For kRecompile the list
    // ends at the first "]" and holds a backslash, and the second "]" is an ordinary character
    // after it, so the match takes two units, {1, 3}.
    const SearchCase cases[] = {
        {"plain", u"b", 0, u"abc", 0, Pairs{{1, 2}, kUnset, kUnset}},
        {"groups that did not take part", u"(a)|(b)", 0, u"xb", 0, Pairs{{1, 2}, kUnset, {1, 2}}},
        {"leftmost longest", u"a|ab", 0, u"abc", 0, Pairs{{0, 2}, kUnset, kUnset}},
        {"positions in the whole text", u"(c)", 0, u"abcabc", 4, Pairs{{5, 6}, {5, 6}, kUnset}},
        {"^ matches at the start position", u"^b", 0, u"abc", 1, Pairs{{1, 2}, kUnset, kUnset}},
        {"nothing before it is seen", u"\\<b", 0, u"abc", 1, Pairs{{1, 2}, kUnset, kUnset}},
        {"^ after a newline", u"^b", 0, u"a\nb", 0, Pairs{{2, 3}, kUnset, kUnset}},
        {"$ at the end", u"$", 0, u"ab", 0, Pairs{{2, 2}, kUnset, kUnset}},
        {"start beyond the end", u"x*", 0, u"ab", 7, Pairs{{2, 2}, kUnset, kUnset}},
        {"dot matches a newline", u"a.b", 0, u"a\nb", 0, Pairs{{0, 3}, kUnset, kUnset}},
        {"multiline: dot stops at it", u"a.b", kMultiline, u"a\nb", 0, std::nullopt},
        {"escape in a list", u"[\\]]", 0, u"a]", 0, Pairs{{1, 2}, kUnset, kUnset}},
        {"compile: backslash is literal in a list", u"[\\]]", 0, u"a\\]", 0,
         Pairs{{1, 3}, kUnset, kUnset}, kRecompile},
        {"compile: ranges in code-unit order", u"[a-z]", 0, u"é", 0, std::nullopt, kRecompile},
        {"compile: ranges with ignore case", u"[A-Z]+", kIgnoreCase, u"-xY", 0,
         Pairs{{1, 3}, kUnset, kUnset}, kRecompile},
        {"no match", u"x", 0, u"abc", 0, std::nullopt},
        {"embedded NUL in the text", u"b", 0, std::u16string_view(u"a\0b", 3), 0,
         Pairs{{2, 3}, kUnset, kUnset}},
        {"embedded NUL in the pattern", std::u16string_view(u"\0b", 2), 0,
         std::u16string_view(u"a\0b", 3), 0, Pairs{{1, 3}, kUnset, kUnset}},
    };
    for (const SearchCase& c : cases) {
        // Adds the row's description to a failure message, which would otherwise point to the same
        // line for each row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Find(c.pattern, c.flags, c.text, c.from, c.syntax), c.expected);
    }
}

TEST(CompiledExpression, MatchesTextOfEveryScriptAlikeInBothBuilds) {
    // Positions count UTF-16 units, so the single emoji satisfies two dots and ends at 2. Case
    // folding works on one unit at a time: the sharp s cannot become the two letters "SS", and
    // that row expects no match.
    const SearchCase cases[] = {
        {"ignore case, Latin-1", u"CAFÉ", kIgnoreCase, u"un café", 0, Pairs{{3, 7}, kUnset, kUnset}},
        {"ignore case, Cyrillic", u"жук", kIgnoreCase, u"ЖУК", 0, Pairs{{0, 3}, kUnset, kUnset}},
        {"ignore case, Greek range", u"[α-ω]+", kIgnoreCase, u"ΩΜΕΓΑ!", 0,
         Pairs{{0, 5}, kUnset, kUnset}},
        {"case matters without i", u"é", 0, u"É", 0, std::nullopt},
        {"one unit maps to one unit", u"straße", kIgnoreCase, u"STRASSE", 0, std::nullopt},
        {"word units", u"\\w+", 0, u" čaj_1 ", 0, Pairs{{1, 6}, kUnset, kUnset}},
        {"letters", u"[[:alpha:]]+", 0, u"1日本語x1", 0, Pairs{{1, 5}, kUnset, kUnset}},
        {"upper case class", u"[[:upper:]]+", 0, u"abÀÉÎcd", 0, Pairs{{2, 5}, kUnset, kUnset}},
        {"digits of every script", u"\\d+", 0, u"x٣٤", 0, Pairs{{1, 3}, kUnset, kUnset}},
        {"spaces", u"\\s+", 0, u"a\u00A0\u3000b", 0, Pairs{{1, 3}, kUnset, kUnset}},
        {"hexadecimal escape", u"\\x{E9}", 0, u"café", 0, Pairs{{3, 4}, kUnset, kUnset}},
        {"surrogate pairs are two units", u"..", 0, u"😀", 0, Pairs{{0, 2}, kUnset, kUnset}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Find(c.pattern, c.flags, c.text, c.from, c.syntax), c.expected);
    }
}

TEST(CompiledExpression, ReportsTheLibraryErrorOfABadPattern) {
    // The row "(?:a)" fails because Perl extensions are off: the "?" is read as a repeat with
    // nothing before it, the same error as "*a". In "a{2,1}" the minimum exceeds the maximum.
    struct {
        std::u16string_view pattern;
        rc::error_type code;
        const char* message;
    } const cases[] = {
        {u"(", rc::error_paren, "Unmatched marking parenthesis ( or \\(."},
        {u"[a", rc::error_brack, "Unmatched [ or [^ in character class declaration."},
        {u"a{2,1}", rc::error_badbrace, "Invalid content of repeat range."},
        {u"*a", rc::error_badrepeat,
         "Invalid preceding regular expression prior to repetition operator."},
        {u"a\\", rc::error_escape, "Invalid or unterminated escape sequence."},
        {u"(?:a)", rc::error_badrepeat,
         "Invalid preceding regular expression prior to repetition operator."},
        // No UTF-16 unit: refused natively as where wchar_t has 16 bits.
        {u"\\x{10000}", rc::error_badbrace, "Invalid content of repeat range."},
    };
    for (const auto& c : cases) {
        // A fresh error for each row keeps a code left by the previous one from satisfying the
        // checks.
        CompileError error;
        EXPECT_EQ(CompiledExpression::Compile(c.pattern, PatternSyntax::kCreation, 0, error), nullptr);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(CompiledExpression, NestingBeyondTheParserLimitIsABadPattern) {
    // The parentheses balance, so depth is the one thing wrong with this pattern, and the code
    // must be error_complexity rather than error_paren.
    std::u16string pattern = std::u16string(500, u'(') + u"a" + std::u16string(500, u')');
    CompileError error;
    EXPECT_EQ(CompiledExpression::Compile(pattern, PatternSyntax::kCreation, 0, error), nullptr);
    EXPECT_EQ(error.code, rc::error_complexity);
}

// Exponential backtracking is cut off by the library's complexity limit and reads as no match.
TEST(CompiledExpression, PathologicalSearchEndsAsNoMatch) {
    auto start = std::chrono::steady_clock::now();
    // Each pattern needs a final letter that the text of 40 "a" lacks, so the matcher has to try
    // the ways of dividing the letters among the nested repeats. For (a+)+ alone there are 2^39 of
    // them.
    for (std::u16string_view pattern : {u"(a*)*b", u"(a|aa)+c", u"((a+)+)+b"}) {
        CompileError error;
        auto expression = CompiledExpression::Compile(pattern, PatternSyntax::kCreation, 0, error);
        ASSERT_NE(expression, nullptr);
        MatchPair pairs[4];
        EXPECT_FALSE(expression->Search(SearchText(std::u16string(40, u'a')), 0, pairs));
    }
    // Generous: a hang would be minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// The deadline looks at the clock every few thousand characters read: with no time at all, a
// search that reads more than that ends as no match.
TEST(CompiledExpression, ASearchPastItsDeadlineEndsAsNoMatch) {
    CompileError error;
    // The first alternative runs through the text looking for a "b" that is not there, and the
    // second then matches all of it. Reading 20000 letters passes the 4096 steps between two looks
    // at the clock.
    auto expression = CompiledExpression::Compile(u"a*b|a*", PatternSyntax::kCreation, 0, error);
    ASSERT_NE(expression, nullptr);
    SearchText text(std::u16string(20000, u'a'));
    MatchPair pairs[1];
    EXPECT_FALSE(expression->Search(text, 0, pairs, std::chrono::milliseconds(0)));
    // The same search succeeds with the default limit, which shows that the deadline, not the
    // pattern, ended the one before.
    EXPECT_TRUE(expression->Search(text, 0, pairs));
    EXPECT_EQ(pairs[0], (MatchPair{0, 20000}));
    EXPECT_TRUE(expression->Search(SearchText(u"aab"), 0, pairs, std::chrono::milliseconds(0)))
        << "a short search never looks at the clock";

    // Tests for the end of the text count too: this search reads no character at all.
    std::u16string optionals;
    // Each "x?" tests for the end of the text, so 5000 of them exceed the 4096 steps after which
    // the clock is first read.
    for (int i = 0; i < 5000; ++i) {
        optionals += u"x?";
    }
    auto reading = CompiledExpression::Compile(optionals, PatternSyntax::kCreation, 0, error);
    ASSERT_NE(reading, nullptr);
    EXPECT_TRUE(reading->Search(SearchText(u""), 0, pairs));
    EXPECT_FALSE(reading->Search(SearchText(u""), 0, pairs, std::chrono::milliseconds(0)));
}

} // namespace
} // namespace lumox::regexp
