// The file-name matcher: '*' and '?', case folding of ASCII, Latin-1 and the Windows-1252 letters,
// and patterns whose stars would make a backtracking matcher take exponential time.
#include "hostlib/files/wildcard_match.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace lumox::files {
namespace {

TEST(WildcardMatchTest, Table) {
    struct Case {
        std::u16string_view name, pattern;
        bool matches;
    };
    const Case cases[] = {
        {u"abc.txt", u"*.txt", true},
        {u"abc.txt", u"A?C.TXT", true},
        {u"abc.txt", u"a?c", false},
        {u"ac.txt", u"a?c.txt", false},    // '?' takes exactly one
        {u"abc.txt", u"*", true},
        {u"", u"*", true},
        {u"", u"", true},
        {u"a", u"", false},
        {u"", u"?", false},
        {u"x", u"?", true},
        {u"xy", u"?", false},
        {u"abc.txt", u"*.", false},        // literal: names ending with a dot
        {u"abc.", u"*.", true},
        {u"abc.txt.bak", u"*.txt", false},
        {u"a.txt.txt", u"*.txt", true},
        {u"mississippi", u"*sip*", true},
        {u"mississippi", u"m*iss*ppi", true},
        {u"mississippi", u"m*x*", false},
        {u"abc", u"***a**b***c***", true},
        {u"\u00e9t\u00e9.txt", u"\u00c9T\u00c9.TXT", true},   // é É
        {u"\u0161koda", u"\u0160KODA", true},                  // š Š (Windows-1252 0x9A/0x8A)
        {u"\u0153uvre", u"\u0152UVRE", true},                  // œ Œ
        {u"\u017eelva", u"\u017dELVA", true},                  // ž Ž
        {u"\u00ffes", u"\u0178ES", true},                      // ÿ Ÿ
        {u"\u00d7", u"\u00f7", false},                        // × and ÷ are no pair
        {u"\u00df", u"\u00ff", false},                        // ß is not ÿ
        {u"[a]", u"[A]", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches)
            << std::string(c.name.begin(), c.name.end()) << " ~ " << std::string(c.pattern.begin(), c.pattern.end());
    }
}

TEST(WildcardMatchTest, ManyStarsAgainstALongNameAnswerAtOnce) {
    const std::u16string name(255, u'a');
    std::u16string pattern;
    for (int i = 0; i < 30; ++i) pattern += u"*a";
    pattern += u"b";  // never matches: every split of the name is tried by a naive matcher
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(WildcardMatch(name, pattern));
    EXPECT_TRUE(WildcardMatch(name, std::u16string(30, u'*')));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // A backtracking matcher needs about C(255, 30) steps; this one a few million in all.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

} // namespace
} // namespace lumox::files
