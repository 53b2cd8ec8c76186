/*
 * These tests parse short scenario texts and check both results of a parse: the steps filed under
 * each frame and the list of error lines. Most bad lines stand next to good ones, so a test also
 * shows that an error neither stops the parse nor leaves a half-built step behind. The expansion
 * of kept texts is tested on its own, with a map in place of real answers. Nothing here needs a
 * control, a window or a movie.
 */
#include <gtest/gtest.h>

#include "standin/core/scenario.h"

namespace lumox::standin {
namespace {

// The frame line moves the later steps to frame 2, while the first log step stays in frame 1, the
// frame given to parse. The empty line is neither a step nor an error, and the callback line's CR
// is not part of its reply.
TEST(StandinScenario, StepsByFrame) {
    Scenario s;
    s.parse("log before any frame\n"
            "frame 2\n"
            "fscommand cmd an argument  with spaces\n"
            "fscommand bare\n"
            "call <invoke name=\"f\"/>\n"
            "callback f reenter <invoke name=\"g\"/>\r\n"
            "set v some text\n"
            "wait v some text 250\n"
            "wait w\n"
            "wait x y 99999999\n"
            "\n"
            "quit\n"
            "print\n",
            1);
    EXPECT_TRUE(s.errors.empty());
    // The counts are asserted, not just expected, because the indexing below would run past the
    // end of a shorter vector.
    ASSERT_EQ(s.frames[1].size(), 1u);
    EXPECT_EQ(s.frames[1][0].first, "before any frame");
    const std::vector<Step>& f2 = s.frames[2];
    ASSERT_EQ(f2.size(), 10u);
    EXPECT_EQ(f2[0].kind, Step::FsCommand);
    EXPECT_EQ(f2[0].first, "cmd");
    // Only the first space splits command from argument; the two spaces inside the argument are
    // kept.
    EXPECT_EQ(f2[0].second, "an argument  with spaces");
    EXPECT_EQ(f2[1].second, "");
    EXPECT_EQ(f2[2].kind, Step::Call);
    EXPECT_EQ(f2[2].first, "<invoke name=\"f\"/>");
    EXPECT_EQ(f2[3].kind, Step::Callback);
    EXPECT_EQ(f2[3].second, "reenter <invoke name=\"g\"/>");
    EXPECT_EQ(f2[4].kind, Step::Set);
    EXPECT_EQ(f2[4].second, "some text");
    EXPECT_EQ(f2[5].kind, Step::Wait);
    EXPECT_EQ(f2[5].second, "some text");
    EXPECT_EQ(f2[5].milliseconds, 250u);
    EXPECT_EQ(f2[6].second, "");
    EXPECT_EQ(f2[6].milliseconds, kDefaultWaitMs);
    // 99999999 ms is cut to 60000 instead of being reported as an error.
    EXPECT_EQ(f2[7].milliseconds, kLongestWaitMs); // every wait is bounded
    EXPECT_EQ(f2[8].kind, Step::Quit);
    EXPECT_EQ(f2[9].kind, Step::Print);
}

// A bare "fail" and one with two names are the two errors. Extra spaces around a single name are
// dropped, so the last line still gives "GotoFrame".
TEST(StandinScenario, FailNamesOneMember) {
    Scenario s;
    s.parse("fail TotalFrames\nfail\nfail Play Stop\nfail  GotoFrame \n", 1);
    EXPECT_EQ(s.errors.size(), 2u);
    const std::vector<Step>& f = s.frames[1];
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].kind, Step::Fail);
    EXPECT_EQ(f[0].first, "TotalFrames");
    EXPECT_EQ(f[1].first, "GotoFrame");
}

TEST(StandinScenario, CallsThatKeepTheirAnswer) {
    Scenario s;
    s.parse("call =ref_1 <invoke name=\"lumox_new\"/>\n"
            "call =  x <a/>\n"   // the name follows '=' directly
            "call = <a/>\n"
            "call =a-b <a/>\n"
            "call =alone\n"
            "call <invoke name=\"f\">=not a name</invoke>\n",
            1);
    // The four middle lines fail: a space after '=' (twice), a '-' in the name, and a name without
    // XML. In the last line '=' is inside the XML and not at its start, so it is an ordinary call
    // with an empty second text.
    EXPECT_EQ(s.errors.size(), 4u);
    const std::vector<Step>& f = s.frames[1];
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].kind, Step::Call);
    EXPECT_EQ(f[0].first, "<invoke name=\"lumox_new\"/>");
    EXPECT_EQ(f[0].second, "ref_1");
    EXPECT_EQ(f[1].second, "");
    EXPECT_EQ(f[1].first, "<invoke name=\"f\">=not a name</invoke>");
}

TEST(StandinScenario, RepeatedCalls) {
    Scenario s;
    s.parse("calls 3000 <invoke name=\"f\"> <arguments/></invoke>\n"
            "calls 1000000 <a/>\n"
            "calls 0 <a/>\n"
            "calls 1000001 <a/>\n"
            "calls -1 <a/>\n"
            "calls x <a/>\n"
            "calls 5\n"
            "calls\n",
            1);
    // Refused are 0, 1000001, -1, x, a count without XML and a bare "calls". The upper limit
    // itself, 1000000, is accepted.
    EXPECT_EQ(s.errors.size(), 6u);
    const std::vector<Step>& f = s.frames[1];
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].kind, Step::Calls);
    EXPECT_EQ(f[0].numbers, (std::vector<std::int64_t>{3000}));
    EXPECT_EQ(f[0].first, "<invoke name=\"f\"> <arguments/></invoke>");
    EXPECT_EQ(f[1].numbers, (std::vector<std::int64_t>{kMostCalls}));
}

TEST(StandinScenario, KeptTextsReplaceTheirNames) {
    // "empty" is kept with an empty text, which must vanish from the result, unlike a name that
    // was never kept, which stays as written.
    const std::map<std::string, std::string, std::less<>> kept{
        {"n", "<number>3</number>"}, {"loop", "${n}"}, {"empty", ""}};
    // Among the edge cases, "$${n}}" keeps its outer '$' and '}', and in "${${n}}" the outer
    // opening stays as text while the inner name is still found. An unclosed "${n" is copied
    // unchanged.
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"${n}", "<number>3</number>"},
        {"a ${n} b ${n}", "a <number>3</number> b <number>3</number>"},
        {"[${empty}]", "[]"},
        {"${loop}", "${n}"},              // one pass: a kept text is not expanded again
        {"${other} ${n}", "${other} <number>3</number>"},
        {"$${n}}", "$<number>3</number>}"},
        {"${${n}}", "${<number>3</number>}"},
        {"${n", "${n"},
        {"no names", "no names"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandKept(c.text, kept), c.expanded) << c.text;
}

TEST(StandinScenario, BadLinesAreReportedNotRun) {
    Scenario s;
    s.parse("frame 0\nframe x\njump 3\nfscommand\ncallback name\nwait\nlog ok", 3);
    EXPECT_EQ(s.errors.size(), 6u);
    // The map's size is checked before frames[3] is read, because operator[] would itself add a
    // missing frame.
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[3].size(), 1u); // the tag's own frame, since no frame line was valid
    // Line numbers in the messages count from 1. The first two lines failed as well, so the third
    // line's message is at index 2.
    EXPECT_EQ(s.errors[2], "scenario line 3: unknown step: jump 3");
}

} // namespace
} // namespace lumox::standin

namespace lumox::standin {
namespace {

// A shape without ALPHA gets 255 as its sixth number, so the painting code finds six numbers
// either way. Colours are read as hexadecimal RRGGBB, and '-' is allowed in a snap name though not
// in a kept name.
TEST(StandinScenario, TimelineSnapAndShapeSteps) {
    Scenario s;
    s.parse("stop\nplay\ngoto 3\nsnap first-shot\nshape 0 10 40 20 cc3300\nshape 1 2 3 4 00ff80 128\n", 1);
    EXPECT_TRUE(s.errors.empty());
    const std::vector<Step>& f = s.frames[1];
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0].kind, Step::Stop);
    EXPECT_EQ(f[1].kind, Step::Play);
    EXPECT_EQ(f[2].kind, Step::Goto);
    EXPECT_EQ(f[2].numbers, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(f[3].kind, Step::Snap);
    EXPECT_EQ(f[3].first, "first-shot");
    EXPECT_EQ(f[3].milliseconds, kSnapWaitMs);
    EXPECT_EQ(f[4].kind, Step::Shape);
    EXPECT_EQ(f[4].numbers, (std::vector<std::int64_t>{0, 10, 40, 20, 0xcc3300, 255}));
    EXPECT_EQ(f[5].numbers, (std::vector<std::int64_t>{1, 2, 3, 4, 0x00ff80, 128}));

    Scenario b;
    b.parse("frame 2\nbackground 00ff00\n", 1);
    ASSERT_EQ(b.frames[2].size(), 1u);
    EXPECT_EQ(b.frames[2][0].kind, Step::Background);
    EXPECT_EQ(b.frames[2][0].numbers, (std::vector<std::int64_t>{0x00ff00}));
}

// Each of the 16 lines breaks one rule, such as a missing or extra field, a colour that is not six
// hex digits, an alpha of 256 or a negative x. A snap name becomes part of a file name, so
// "../escape" is refused.
TEST(StandinScenario, BadTimelineSnapAndShapeSteps) {
    Scenario s;
    s.parse("goto 0\ngoto\ngoto 2 3\nsnap\nsnap ../escape\nsnap a b\n"
            "shape 1 2 3\nshape 1 2 3 4 red\nshape 1 2 3 4 cc3300 256\nshape 1 2 3 4 cc3300 1 9\n"
            "shape 1 2 3 4 cc33\nshape -1 2 3 4 cc3300\n"
            "background\nbackground 00ff0\nbackground 00ff00 1\nbackground green!\n",
            1);
    EXPECT_EQ(s.errors.size(), 16u);
    EXPECT_TRUE(s.frames[1].empty());
}

} // namespace
} // namespace lumox::standin
