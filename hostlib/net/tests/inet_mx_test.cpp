// mxfind under Wine against the test bed's DNS peer (tests/net/dns_responder.py) on port 53 of an
// address of its own in 127.0.0.0/8: records in answer order, a CNAME ahead of them, NXDOMAIN,
// malformed replies, a peer that never answers and a closed port.
#include "hostlib/net/tests/inet_test.h"

#include "hostlib/net/wire/dns_message.h"

namespace lumox::testing {
namespace {

class InetMxTest : public InetTest {
protected:
    void SetUp() override {
        InetTest::SetUp();
        server = ReadNetWorkFile("dns\\address");
        ASSERT_FALSE(server.empty()) << "the DNS peer wrote no address";
        Global("server") = Str(server);
    }
    void Answer(const std::string& json) { WriteNetWorkFile("dns\\answers.json", json); }
    // The records as "pref name" pairs.
    std::string Find(const std::string& domain) {
        return Last("r = inet.mxfind(\"" + domain + "\", server); s = \"\";"
                    " for (i = 0; i < r.length; i++) s += (i ? \",\" : \"\") + r[i].pref + \" \" + r[i].name; s");
    }
    static std::string Hex(const std::vector<std::uint8_t>& bytes) {
        static const char* digits = "0123456789abcdef";
        std::string text;
        for (const auto b : bytes) {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    }
    // A reply header for the MX query with `answers` records claimed, then the question.
    static std::vector<std::uint8_t> Header(unsigned answers) {
        std::vector<std::uint8_t> b{0x46, 0x46, 0x81, 0x80, 0, 1, 0, static_cast<std::uint8_t>(answers), 0, 0, 0, 0,
                                    7,    'e',  'x',  'a',  'm', 'p', 'l', 'e', 4, 't', 'e', 's', 't', 0, 0, 15, 0, 1};
        return b;
    }

    std::string server;
};

TEST_F(InetMxTest, RecordsInAnswerOrderWithCompressedNames) {
    Answer(R"({"records": [{"type": "MX", "pref": 20, "exchange": "mx2.example.test"},
                           {"type": "MX", "pref": 10, "exchange": "mx1.example.test"},
                           {"type": "MX", "pref": 30, "exchange": "mx3.example.test"}]})");
    EXPECT_EQ(Find("example.test"), "20 mx2.example.test,10 mx1.example.test,30 mx3.example.test");
    // The query as it went out: ID 0x4646, recursion desired, one MX question.
    const std::string sent = ReadNetWorkFile("dns\\query-0.bin");
    const auto expected = net::BuildMxQuery("example.test");
    ASSERT_TRUE(expected);
    EXPECT_EQ(sent, std::string(expected->begin(), expected->end()));
    EXPECT_EQ(Last("r = inet.mxfind(\"example.test\", server); typeof r[0].pref + \" \" + typeof r[0].name"),
              "number string");
}

TEST_F(InetMxTest, ACnameAheadOfTheRecordsIsSkipped) {
    Answer(R"({"records": [{"type": "CNAME", "target": "mail.example.test"},
                           {"type": "MX", "owner": "mail.example.test", "pref": 5, "exchange": "a.example.test"},
                           {"type": "MX", "owner": "mail.example.test", "pref": 7, "exchange": "b.other.test"}]})");
    EXPECT_EQ(Find("example.test"), "5 a.example.test,7 b.other.test");
}

TEST_F(InetMxTest, FailuresGiveAnEmptyArray) {
    struct Case {
        const char* what;
        std::string answers;
    };
    std::vector<std::uint8_t> loop = Header(1);
    for (const int b : {0xC0, 0x0C, 0, 15, 0, 1, 0, 0, 0, 60, 0, 4, 0, 10, 0xC0, 0x2C}) loop.push_back(static_cast<std::uint8_t>(b));
    std::vector<std::uint8_t> longName = Header(1);
    for (const int b : {0xC0, 0x0C, 0, 15, 0, 1, 0, 0, 0, 60, 1, 67, 0, 10}) longName.push_back(static_cast<std::uint8_t>(b));
    for (int i = 0; i < 5; ++i) {
        longName.push_back(63);
        longName.insert(longName.end(), 63, 'n');
    }
    longName.push_back(0);
    std::vector<std::uint8_t> counts = Header(5);
    const Case cases[] = {
        {"NXDOMAIN", R"({"rcode": 3})"},
        {"a compression pointer to itself", R"({"raw": ")" + Hex(loop) + R"("})"},
        {"a name over 255 characters", R"({"raw": ")" + Hex(longName) + R"("})"},
        {"more answers claimed than present", R"({"raw": ")" + Hex(counts) + R"("})"},
        {"a length prefix larger than what arrives, then a close",
         R"({"raw": ")" + Hex(Header(0)) + R"(", "prefix": 400, "close": true})"},
    };
    for (const Case& c : cases) {
        Answer(c.answers);
        DWORD ms = 0;
        EXPECT_EQ(Timed("inet.mxfind(\"example.test\", server).length", ms), "0") << c.what;
        EXPECT_LT(ms, 3000u) << c.what << ": the failure should be prompt";
    }
    // Missing arguments send nothing.
    EXPECT_EQ(Last("[inet.mxfind().length, inet.mxfind(\"example.test\").length, inet.mxfind(1, server).length].join()"),
              "0,0,0");
}

TEST_F(InetMxTest, SilentPeerGivesUpAfterTheTimeOut) {
    CurrentInetSettings().dnsTimeoutMs = 1500;
    Answer(R"({"silent": true})");
    DWORD ms = 0;
    EXPECT_EQ(Timed("inet.mxfind(\"example.test\", server).length", ms), "0");
    EXPECT_GE(ms, 1400u);
    EXPECT_LT(ms, 5000u);
}

TEST_F(InetMxTest, ClosedPortFailsAtOnce) {
    // Another address of 127.0.0.0/8: nothing listens on its port 53.
    DWORD ms = 0;
    EXPECT_EQ(Timed("inet.mxfind(\"example.test\", \"127.254.254.253\").length", ms), "0");
    EXPECT_LT(ms, 1000u);
}

} // namespace
} // namespace lumox::testing
