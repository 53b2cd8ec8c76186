// Ping while the namespace answers no echo request (net.ipv4.icmp_echo_ignore_all=1, set around
// this test by echo_replies_off.sh): ICMP.DLL's path reports code 1 after its 5000 ms wait, the
// raw socket's code 0 after 1000 ms, and isInetConnected is false. The test bed's ICMP noise
// peer sends echo requests all the while, which the raw socket's receiver sees and must pass over
// without waiting longer.
#include "hostlib/net/tests/inet_test.h"

namespace lumox::testing {
namespace {

TEST_F(InetTest, IcmpLibraryReportsUnreachableAfterItsWait) {
    DWORD ms = 0;
    EXPECT_EQ(Timed("inet.ping(\"127.0.0.1\", 1)", ms), "0");
    EXPECT_EQ(Lines(), "1|0|Destination host unreachable");
    EXPECT_GE(ms, 4900u);
    EXPECT_LT(ms, 9000u);
}

TEST_F(InetTest, RawSocketReportsTimedOutAfterOneSecond) {
    CurrentInetSettings().forceRawPing = true;
    DWORD ms = 0;
    EXPECT_EQ(Timed("inet.ping(\"127.0.0.1\", 2)", ms), "0");
    EXPECT_EQ(Lines(), "3|0|Pinging 127.0.0.1 [127.0.0.1]: with 32 bytes of data:\n\n\n"
                       "0|1000|Request timed out\n0|1000|Request timed out");
    EXPECT_GE(ms, 1900u);
    EXPECT_LT(ms, 4000u) << "each echo's wait is bounded, whatever else arrives";
}

TEST_F(InetTest, IsInetConnectedIsFalse) {
    CurrentInetSettings().icmpTimeoutMs = 300;
    CurrentInetSettings().rawTimeoutMs = 300;
    EXPECT_EQ(Last("inet.isInetConnected(\"127.0.0.1\")"), "false");
    CurrentInetSettings().forceRawPing = true;
    EXPECT_EQ(Last("inet.isInetConnected()"), "false");
    EXPECT_EQ(Lines(), "");
}

} // namespace
} // namespace lumox::testing
