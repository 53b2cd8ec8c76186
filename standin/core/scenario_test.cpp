#include <gtest/gtest.h>

#include "standin/core/scenario.h"

namespace lumox::standin {
namespace {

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
    ASSERT_EQ(s.frames[1].size(), 1u);
    EXPECT_EQ(s.frames[1][0].first, "before any frame");
    const std::vector<Step>& f2 = s.frames[2];
    ASSERT_EQ(f2.size(), 10u);
    EXPECT_EQ(f2[0].kind, Step::FsCommand);
    EXPECT_EQ(f2[0].first, "cmd");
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
    EXPECT_EQ(f2[7].milliseconds, kLongestWaitMs); // every wait is bounded
    EXPECT_EQ(f2[8].kind, Step::Quit);
    EXPECT_EQ(f2[9].kind, Step::Print);
}

TEST(StandinScenario, BadLinesAreReportedNotRun) {
    Scenario s;
    s.parse("frame 0\nframe x\njump 3\nfscommand\ncallback name\nwait\nlog ok", 3);
    EXPECT_EQ(s.errors.size(), 6u);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[3].size(), 1u); // the tag's own frame, since no frame line was valid
    EXPECT_EQ(s.errors[2], "scenario line 3: unknown step: jump 3");
}

} // namespace
} // namespace lumox::standin
