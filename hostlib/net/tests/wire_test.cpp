// The portable wire formats: DNS replies (a table of crafted replies, good and malformed), the
// MX query, ICMP echo packets and the Internet checksum, server lists and interface texts.
#include "hostlib/net/wire/dns_message.h"
#include "hostlib/net/wire/icmp_echo.h"
#include "hostlib/net/wire/interface_text.h"
#include "hostlib/net/wire/server_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Add16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
void AddName(Bytes& b, const std::string& dotted) {
    std::size_t start = 0;
    while (start < dotted.size()) {
        std::size_t dot = dotted.find('.', start);
        if (dot == std::string::npos) dot = dotted.size();
        b.push_back(static_cast<std::uint8_t>(dot - start));
        b.insert(b.end(), dotted.begin() + static_cast<long>(start), dotted.begin() + static_cast<long>(dot));
        start = dot + 1;
    }
    b.push_back(0);
}
void AddPointer(Bytes& b, unsigned offset) { Add16(b, 0xC000 | offset); }

// Header and the question for "example.test" (its name at offset 12).
Bytes Reply(unsigned answers, unsigned flags = 0x8180, unsigned id = kMxQueryId) {
    Bytes b;
    Add16(b, id);
    Add16(b, flags);
    Add16(b, 1);
    Add16(b, answers);
    Add16(b, 0);
    Add16(b, 0);
    AddName(b, "example.test");
    Add16(b, 15);
    Add16(b, 1);
    return b;
}
// An answer record owned by the question's name: type, class IN, TTL, then the RDATA.
void AddRecord(Bytes& b, unsigned type, const Bytes& rdata) {
    AddPointer(b, 12);
    Add16(b, type);
    Add16(b, 1);
    Add16(b, 0);
    Add16(b, 300);
    Add16(b, static_cast<unsigned>(rdata.size()));
    b.insert(b.end(), rdata.begin(), rdata.end());
}
Bytes Mx(unsigned pref, const std::string& host, bool pointToDomain = true) {
    Bytes r;
    Add16(r, pref);
    if (pointToDomain) {
        // "host" then the question's name by pointer: host.example.test
        r.push_back(static_cast<std::uint8_t>(host.size()));
        r.insert(r.end(), host.begin(), host.end());
        AddPointer(r, 12);
    } else {
        AddName(r, host);
    }
    return r;
}

std::string Text(const std::optional<std::vector<MxRecord>>& records) {
    if (!records) return "none";
    std::string out;
    for (const auto& r : *records) out += std::to_string(r.preference) + " " + r.exchange + ";";
    return out;
}

struct ReplyCase {
    const char* what;
    Bytes reply;
    const char* expected;
};

std::vector<ReplyCase> ReplyCases() {
    std::vector<ReplyCase> cases;
    {
        Bytes b = Reply(3);
        AddRecord(b, 15, Mx(20, "mx2"));
        AddRecord(b, 15, Mx(10, "mx1"));
        AddRecord(b, 15, Mx(30, "mx3"));
        cases.push_back({"answer order kept, compressed exchanges", b,
                         "20 mx2.example.test;10 mx1.example.test;30 mx3.example.test;"});
    }
    {
        Bytes b = Reply(3);
        Bytes cname;
        AddName(cname, "mail.example.test");
        AddRecord(b, 5, cname);
        AddRecord(b, 15, Mx(5, "a"));
        AddRecord(b, 15, Mx(7, "b.other.test", false));
        cases.push_back({"a CNAME ahead of the MX records is skipped", b, "5 a.example.test;7 b.other.test;"});
    }
    cases.push_back({"no answers", Reply(0), ""});
    cases.push_back({"NXDOMAIN", Reply(0, 0x8183), "none"});
    {
        Bytes b = Reply(1, 0x8182);
        AddRecord(b, 15, Mx(10, "mx1"));
        cases.push_back({"SERVFAIL with records", b, "none"});
    }
    {
        Bytes b = Reply(1, 0x8180, 0x1234);
        AddRecord(b, 15, Mx(10, "mx1"));
        cases.push_back({"another query's ID", b, "none"});
    }
    {
        Bytes b = Reply(1, 0x0100);
        AddRecord(b, 15, Mx(10, "mx1"));
        cases.push_back({"a query, not a response", b, "none"});
    }
    {
        // The exchange name is a pointer to itself.
        Bytes b = Reply(1);
        const unsigned at = static_cast<unsigned>(b.size()) + 12 + 2;  // owner, fixed fields, pref
        Bytes r;
        Add16(r, 10);
        AddPointer(r, at);
        AddRecord(b, 15, r);
        cases.push_back({"a pointer to itself", b, "none"});
    }
    {
        // Two names pointing at each other: the second points forward to the first's label.
        Bytes b = Reply(1);
        const unsigned at = static_cast<unsigned>(b.size()) + 12 + 2;
        Bytes r;
        Add16(r, 10);
        r.push_back(1);
        r.push_back('x');
        AddPointer(r, at + 4);  // forward to the next pointer
        AddPointer(r, at);      // back to "x"
        AddRecord(b, 15, r);
        cases.push_back({"a compression loop", b, "none"});
    }
    {
        Bytes b = Reply(1);
        Bytes r;
        Add16(r, 10);
        AddPointer(r, 0x3FFF);
        AddRecord(b, 15, r);
        cases.push_back({"a pointer past the end", b, "none"});
    }
    {
        Bytes b = Reply(1);
        Bytes r;
        Add16(r, 10);
        r.push_back(40);  // a label longer than the rest of the reply
        r.push_back('a');
        AddRecord(b, 15, r);
        cases.push_back({"a label past the end", b, "none"});
    }
    {
        Bytes b = Reply(1);
        Bytes r;
        Add16(r, 10);
        for (int i = 0; i < 5; ++i) {  // 5 labels of 63: 319 characters
            r.push_back(63);
            r.insert(r.end(), 63, 'n');
        }
        r.push_back(0);
        AddRecord(b, 15, r);
        cases.push_back({"a name over 255 characters", b, "none"});
    }
    {
        Bytes b = Reply(4);
        AddRecord(b, 15, Mx(10, "mx1"));
        cases.push_back({"more answers claimed than present", b, "none"});
    }
    {
        Bytes b = Reply(1);
        AddRecord(b, 15, Mx(10, "mx1"));
        b[b.size() - Mx(10, "mx1").size() - 1] += 9;  // RDLENGTH's low byte: past the end
        cases.push_back({"an RDLENGTH past the end", b, "none"});
    }
    {
        Bytes b = Reply(1);
        AddRecord(b, 15, Mx(10, "mx1"));
        b.erase(b.end() - 3, b.end());
        cases.push_back({"cut inside the exchange", b, "none"});
    }
    {
        Bytes b = Reply(1);
        Bytes r;
        Add16(r, 10);
        r.push_back(0x41);  // a reserved label type
        r.push_back('a');
        r.push_back(0);
        AddRecord(b, 15, r);
        cases.push_back({"a reserved label type", b, "none"});
    }
    cases.push_back({"shorter than a header", Bytes{0x46, 0x46, 0x81}, "none"});
    return cases;
}

TEST(DnsReply, TableOfReplies) {
    for (const ReplyCase& c : ReplyCases()) {
        EXPECT_EQ(Text(ReadMxReply(c.reply)), c.expected) << c.what;
    }
}

TEST(DnsReply, EveryCutOfAGoodReplyIsRejected) {
    const Bytes good = ReplyCases().front().reply;
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(Text(ReadMxReply({good.data(), n})), "none") << n << " bytes";
    }
}

TEST(DnsQuery, MxQueryBytes) {
    const auto query = BuildMxQuery("mail.example.test.");
    ASSERT_TRUE(query);
    Bytes expected{0x46, 0x46, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
    AddName(expected, "mail.example.test");
    Add16(expected, 15);
    Add16(expected, 1);
    EXPECT_EQ(*query, expected);
    for (const std::string& bad : std::vector<std::string>{"", ".", "a..b", ".a", std::string(64, 'x') + ".test"}) {
        EXPECT_FALSE(BuildMxQuery(bad)) << bad;
    }
    EXPECT_TRUE(BuildMxQuery(std::string(63, 'x') + ".test"));
}

// RFC 1071's example words, an odd length, and a packet whose checksum field is filled: summing
// it again gives zero.
TEST(Icmp, InternetChecksum) {
    const Bytes rfc{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    EXPECT_EQ(InternetChecksum(rfc), static_cast<std::uint16_t>(~0xDDF2 & 0xFFFF));
    EXPECT_EQ(InternetChecksum(Bytes{0x01}), 0xFEFF);
    EXPECT_EQ(InternetChecksum(Bytes{}), 0xFFFF);
    const auto packet = BuildEchoRequest(0x1234, 7, 0xA1B2C3D4);
    EXPECT_EQ(InternetChecksum(packet), 0);
}

TEST(Icmp, EchoRequestLayout) {
    const auto p = BuildEchoRequest(0x1234, 0x0102, 0xA1B2C3D4);
    EXPECT_EQ(p.size(), 44u);
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(Bytes(p.begin() + 4, p.begin() + 12), (Bytes{0x12, 0x34, 0x01, 0x02, 0xD4, 0xC3, 0xB2, 0xA1}));
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(p[12 + i], 0x20 + i);
}

// A datagram as a raw socket gives it: an IP header of `ipHeader` bytes (TTL 64), then ICMP.
Bytes Datagram(std::size_t ipHeader, std::uint8_t type, std::uint16_t id, std::uint16_t seq) {
    Bytes d(ipHeader, 0);
    d[0] = static_cast<std::uint8_t>(0x40 | (ipHeader / 4));
    d[8] = 64;
    auto icmp = BuildEchoRequest(id, seq, 1000);
    icmp[0] = type;
    d.insert(d.end(), icmp.begin(), icmp.end());
    return d;
}

TEST(Icmp, ReadingReplies) {
    const auto reply = ReadEchoReply(Datagram(20, 0, 0x1234, 3), 0x1234);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->sequence, 3);
    EXPECT_EQ(reply->ttl, 64);
    EXPECT_EQ(reply->tick, 1000u);
    EXPECT_EQ(reply->dataBytes, 32u);

    const auto withOptions = ReadEchoReply(Datagram(24, 0, 0x1234, 4), 0x1234);
    ASSERT_TRUE(withOptions) << "the IP header length comes from the packet";
    EXPECT_EQ(withOptions->sequence, 4);

    struct Skipped {
        const char* what;
        Bytes datagram;
    };
    Bytes headerPastEnd = Datagram(20, 0, 0x1234, 1);
    headerPastEnd[0] = 0x4F;  // 60 bytes of IP header in a 64-byte packet
    const Skipped skipped[] = {
        {"our own request", Datagram(20, 8, 0x1234, 1)},
        {"another identifier", Datagram(20, 0, 0x4321, 1)},
        {"shorter than the IP header", Bytes(19, 0x45)},
        {"shorter than the ICMP header", [] { Bytes d = Datagram(20, 0, 0x1234, 1); d.resize(27); return d; }()},
        {"an IP header length past the packet", headerPastEnd},
        {"an IP header length below 20", [] { Bytes d = Datagram(20, 0, 0x1234, 1); d[0] = 0x44; return d; }()},
    };
    for (const Skipped& s : skipped) EXPECT_FALSE(ReadEchoReply(s.datagram, 0x1234)) << s.what;
}

TEST(ServerList, SplitsAtEverySeparator) {
    std::vector<std::string> servers{"10.0.0.1"};
    AppendServerList("127.0.0.2, 127.0.0.3;127.0.0.4\t127.0.0.5  127.0.0.2", servers);
    EXPECT_EQ(servers, (std::vector<std::string>{"10.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5",
                                                 "127.0.0.2"}));
    servers.clear();
    AppendServerList(" ,;\t", servers);
    EXPECT_TRUE(servers.empty());
}

TEST(InterfaceText, TypesAndPhysicalAddresses) {
    const std::pair<int, const char*> types[] = {{1, "other"}, {6, "ethernet"}, {9, "token ring"}, {15, "fddi"},
                                                 {23, "ppp"},  {24, "loopback"}, {28, "slip"},     {71, ""}, {0, ""}};
    for (const auto& [type, name] : types) EXPECT_EQ(InterfaceTypeName(type), name) << type;
    EXPECT_EQ(PhysicalAddressText(Bytes{0x00, 0x0c, 0x29, 0xab, 0xcd, 0xef}), "00-0C-29-AB-CD-EF");
    EXPECT_EQ(PhysicalAddressText(Bytes{}), "");
}

} // namespace
} // namespace lumox::net
