// The Inet object, ping and isInetConnected under Wine against 127.0.0.1 in the private
// namespace: ICMP.DLL's path and the raw socket's (forced through the settings).
#include "hostlib/net/tests/inet_test.h"

#include "engine/heap/heap.h"

#include <regex>

namespace lumox::testing {
namespace {

TEST_F(InetTest, ObjectTextAndHandlerCells) {
    EXPECT_EQ(Last("inet + \" \" + Inet + \" \" + typeof inet"), "[object Inet] [object Inet] object");
    const ScriptOutcome called = RunScript("typeof Inet()");
    EXPECT_EQ(called.last, "undefined") << "Inet has no call form";
    EXPECT_NE(called.trace.find("Warning: call a undefined function"), std::string::npos) << called.trace;
    EXPECT_EQ(Last("i = new Inet(); typeof i.onPinging + \" \" + typeof i.onGetUrl"), "undefined undefined");
    // A set keeps a function and ignores anything else; the handlers survive a collection.
    EXPECT_EQ(Last(R"(
i.onPinging = function() { return "p"; }; i.onGetUrl = function() { return "g"; };
i.onPinging = 5; i.onGetUrl = "text";
typeof i.onPinging + " " + typeof i.onGetUrl)"),
              "function function");
    Collect(*engine);
    EXPECT_EQ(Last("f = i.onPinging; g = i.onGetUrl; f() + g()"), "pg");
}

// Ping's lines through either path.
struct PathCase {
    const char* name;
    bool raw;
    const char* header;  // the raw path's code-3 line
    const char* reply;   // a pattern
};

class InetPingPaths : public InetTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(InetPingPaths, ThreeRepliesFromLoopback) {
    CurrentInetSettings().forceRawPing = GetParam().raw;
    EXPECT_EQ(Last("this_seen = 0; inet.onPinging = function(c, t, x) { if (this == inet) this_seen++;"
                   " lines[lines.length] = c + \"|\" + t + \"|\" + x; }; inet.ping(\"127.0.0.1\", 3)"),
              "3");
    EXPECT_EQ(Last("this_seen"), GetParam().raw ? "4" : "3") << "handlers run with the Inet object as this";
    std::string lines = Lines();
    if (GetParam().raw) {
        const std::string header = std::string("3|0|") + GetParam().header + "\n";
        ASSERT_EQ(lines.substr(0, header.size()), header) << lines;
        lines = lines.substr(header.size());
    }
    std::istringstream in(lines);
    std::string line;
    int n = 0;
    for (; std::getline(in, line); ++n) {
        std::string pattern = GetParam().reply;
        if (GetParam().raw) pattern += " icmp_seq=" + std::to_string(n);
        EXPECT_TRUE(std::regex_match(line, std::regex("4\\|\\d+\\|" + pattern))) << line;
    }
    EXPECT_EQ(n, 3) << lines;
}

TEST_P(InetPingPaths, UnknownHostAndBadArguments) {
    CurrentInetSettings().forceRawPing = GetParam().raw;
    EXPECT_EQ(Last("inet.ping(\"nosuch.invalid\", 1)"), "0");
    EXPECT_EQ(Lines(), "2|0|Unkown host nosuch.invalid");
    // A count that is not a positive integer sends nothing and calls nothing.
    EXPECT_EQ(Last("lines = []; [inet.ping(\"127.0.0.1\", 0), inet.ping(\"127.0.0.1\", -2),"
                   " inet.ping(\"127.0.0.1\", \"2\"), inet.ping(\"127.0.0.1\", 1.5), inet.ping(\"127.0.0.1\")].join()"),
              "0,0,0,0,0");
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Last("[inet.ping(undefined, 1), inet.ping(7, 1)].join()"), "0,0");
    EXPECT_EQ(Lines(), "2|0|Unkown host \n2|0|Unkown host ");
}

TEST_P(InetPingPaths, IsInetConnectedCallsNoHandler) {
    CurrentInetSettings().forceRawPing = GetParam().raw;
    EXPECT_EQ(Last("[inet.isInetConnected(\"127.0.0.1\"), inet.isInetConnected(),"
                   " inet.isInetConnected(\"nosuch.invalid\")].join()"),
              "true,true,false");
    EXPECT_EQ(Lines(), "");
    // Without an argument the default host is pinged: here one that cannot be resolved.
    CurrentInetSettings().defaultHost = "nosuch.invalid";
    EXPECT_EQ(Last("inet.isInetConnected()"), "false");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InetPingPaths,
    ::testing::Values(PathCase{"IcmpLibrary", false, "", "Reply from 127\\.0\\.0\\.1: bytes=32 time=\\d+ms TTL=64"},
                      PathCase{"RawSocket", true, "Pinging 127.0.0.1 [127.0.0.1]: with 32 bytes of data:\n\n",
                               "Reply from 127\\.0\\.0\\.1: bytes=32 time=\\d+ms TTL=64"}),
    [](const auto& info) { return std::string(info.param.name); });

// The handler cell is read for each line: a handler that replaces itself hands the next line to
// its successor.
TEST_F(InetTest, HandlerThatReplacesItselfKeepsTheLoopGoing) {
    EXPECT_EQ(Last(R"(
n = 0;
inet.onPinging = function(c, t, x) { n++; this.onPinging = function(c, t, x) { n += 10; }; };
inet.ping("127.0.0.1", 2) + " " + n)"),
              "2 11");
}

} // namespace
} // namespace lumox::testing
