// The portable pieces of the SMTP and POP3 dialogues: reply reading, the "fits" rule, the
// offered mechanisms, envelope addresses, the DATA transmission, the masking of secrets, and the
// POP3 body reader at every split.
#include "hostlib/mail/mail_addresses.h"
#include "hostlib/mail/pop3_body.h"
#include "hostlib/mail/pop3_session.h"
#include "hostlib/mail/secret_mask.h"
#include "hostlib/mail/smtp_data.h"
#include "hostlib/mail/smtp_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::mail {
namespace {

TEST(SmtpReply, FinalLinesAndCodes) {
    struct Case {
        const char* line;
        bool final;
        int code;
    };
    const Case cases[] = {
        {"250 OK\r\n", true, 250},      {"250-PIPELINING\r\n", false, 250}, {"250\r\n", true, 250},
        {"354 go ahead\r\n", true, 354}, {"25\r\n", false, 25},             {"2500 x\r\n", false, 2500},
        {"x\r\n", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFinalReplyLine(c.line), c.final) << c.line;
        EXPECT_EQ(ReplyCode(c.line), c.code) << c.line;
    }
}

TEST(SmtpReply, FitsItsClassOnly) {
    struct Case {
        int code, replyClass;
        bool fits;
    };
    const Case cases[] = {{250, 200, true}, {200, 200, true}, {299, 200, true}, {300, 200, false},
                          {199, 200, false}, {334, 300, true}, {354, 300, true}, {535, 200, false}, {0, 200, false}};
    for (const auto& c : cases) EXPECT_EQ(ReplyFits(c.code, c.replyClass), c.fits) << c.code << " " << c.replyClass;
}

TEST(SmtpReply, MechanismsFromTheAuthLines) {
    struct Case {
        const char* reply;
        bool cram, login, plain;
    };
    const Case cases[] = {
        {"250-x.test\r\n250-AUTH LOGIN PLAIN CRAM-MD5\r\n250 HELP\r\n", true, true, true},
        {"250-x.test\r\n250 AUTH=LOGIN\r\n", false, true, false},
        {"250-x.test\r\n250-AUTH=login plain\r\n250 8BITMIME\r\n", false, true, true},
        {"250-x.test\r\n250 auth cram-md5\r\n", true, false, false},
        {"250-x.test\r\n250-AUTHX LOGIN\r\n250 OK\r\n", false, false, false},   // not the AUTH keyword
        {"250-x.test\r\n250-SIZE 1 AUTH LOGIN\r\n250 OK\r\n", false, false, false}, // not at a line start
        {"250-x.test\r\n250 OK\r\n", false, false, false},
    };
    for (const auto& c : cases) {
        const AuthMechanisms m = OfferedMechanisms(c.reply);
        EXPECT_EQ(m.cramMd5, c.cram) << c.reply;
        EXPECT_EQ(m.login, c.login) << c.reply;
        EXPECT_EQ(m.plain, c.plain) << c.reply;
    }
}

TEST(MailAddresses, BareAddressesOfEachEntry) {
    struct Case {
        const char* list;
        std::vector<std::string> addresses;
    };
    const Case cases[] = {
        {"Alice <alice@x.test>; bob@y.test", {"alice@x.test", "bob@y.test"}},
        {"a@x.test,b@x.test;c@x.test", {"a@x.test", "b@x.test", "c@x.test"}},
        {"  spaced@x.test  ", {"spaced@x.test"}},
        {"<open@x.test", {"open@x.test"}},
        {"a@x.test;;, ;", {"a@x.test"}},
        {"", {}},
        {"Name <>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(EnvelopeAddresses(c.list), c.addresses) << c.list;
    EXPECT_EQ(BareAddress("Alice <alice@x.test>"), "alice@x.test");
}

TEST(MailAddresses, ControlBytesAreUnsafe) {
    EXPECT_TRUE(IsSafeEnvelopeAddress("alice@x.test"));
    for (const char* bad : {"a@x\r\nRCPT TO:<b@y>", "a@x\n", "a\tb@x", "a\x7f@x"})
        EXPECT_FALSE(IsSafeEnvelopeAddress(bad)) << bad;
    EXPECT_FALSE(IsSafeEnvelopeAddress(std::string("a\0b@x", 5)));
}

std::string Transmitted(std::string_view message) {
    std::string all;
    EXPECT_TRUE(ForEachDataLine(message, [&](std::string_view line) {
        all.append(line);
        return true;
    }));
    return all;
}

TEST(SmtpData, LinesAsTransmitted) {
    struct Case {
        const char* name;
        std::string message, sent;
    };
    const Case cases[] = {
        {"crlf kept", "From: a\r\n\r\nbody\r\n", "From: a\r\n\r\nbody\r\n"},
        {"final line gets crlf", "From: a\r\n\r\nlast", "From: a\r\n\r\nlast\r\n"},
        {"bare lf and cr repaired", "From: a\n\nx\ry\r\n\nz", "From: a\r\n\r\nx\r\ny\r\n\r\nz\r\n"},
        {"dots stuffed", "S: a\r\n\r\n.leading dot\r\n..two\r\n.\r\nend", "S: a\r\n\r\n..leading dot\r\n...two\r\n..\r\nend\r\n"},
        {"dot after bare lf stuffed", "S: a\r\n\r\nx\n.\nQUIT", "S: a\r\n\r\nx\r\n..\r\nQUIT\r\n"},
        {"bcc header dropped with its continuation",
         "From: a\r\nBcc: hidden@x.test,\r\n\tsecret@x.test\r\nSubject: s\r\n\r\nbody\r\n",
         "From: a\r\nSubject: s\r\n\r\nbody\r\n"},
        {"bcc in any case", "bCC: h@x\r\nTo: t\r\n\r\nb\r\n", "To: t\r\n\r\nb\r\n"},
        {"bcc line of the body stays", "To: t\r\n\r\nbcc: text\r\n", "To: t\r\n\r\nbcc: text\r\n"},
        {"bcc of a nested part's header stays", "To: t\r\n\r\n--b\r\nBcc: part\r\n\r\nx\r\n",
         "To: t\r\n\r\n--b\r\nBcc: part\r\n\r\nx\r\n"},
        {"continuation of another header stays", "Subject: a\r\n b\r\nBcc: h\r\n c\r\n\r\nx",
         "Subject: a\r\n b\r\n\r\nx\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Transmitted(c.message), c.sent) << c.name;
}

TEST(SmtpData, StopsWhenTheCallerSaysSo) {
    int lines = 0;
    EXPECT_FALSE(ForEachDataLine("a\r\nb\r\nc\r\n", [&](std::string_view) { return ++lines < 2; }));
    EXPECT_EQ(lines, 2);
}

TEST(SecretMask, ShowsTheCommandWordOnly) {
    struct Case {
        std::string line;
        std::size_t keep;
        std::string shown;
    };
    const Case cases[] = {
        {"AUTH PLAIN AGFsaWNlAHNlY3JldA==\r\n", kShowAuthPlain, "AUTH PLAIN ****\r\n"},
        {"c2VjcmV0\r\n", kShowNothing, "****\r\n"},
        {"PASS secret\r\n", kShowPass, "PASS ****\r\n"},
        {"PASS x", kShowPass, "PASS ****"},
        {"\r\n", kShowPass, "****\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskedLine(c.line, c.keep), c.shown) << c.line;
        EXPECT_EQ(MaskedLine(c.line, c.keep).find("secret"), std::string::npos);
    }
}

// Feeds `data` in pieces of `piece` bytes; the body and how many bytes were used.
std::pair<std::string, std::size_t> Body(std::string_view data, std::size_t piece) {
    Pop3Body body;
    std::string out;
    std::size_t used = 0;
    while (used < data.size() && !body.done()) used += body.feed(data.substr(used, piece), out);
    EXPECT_TRUE(body.done()) << data;
    return {out, used};
}

TEST(Pop3Body, UnstuffsAndEndsAtTheTerminatorWhateverTheSplit) {
    struct Case {
        const char* name;
        std::string data, body;
    };
    const Case cases[] = {
        {"empty message", ".\r\nNEXT", ""},
        {"one line", "line\r\n.\r\n+OK", "line\r\n"},
        {"stuffed dots", "..dot\r\n...two\r\n..\r\n.\r\n", ".dot\r\n..two\r\n.\r\n"},
        {"dot inside a line", "a.b\r\n.x\r\n.\r\n", "a.b\r\n" "x\r\n"},
        {"lone cr is data", "a\rb\r\n.\r\n", "a\rb\r\n"},
        {"dot then cr then data", "..\rx\r\n.\r\n", ".\rx\r\n"},
    };
    for (const auto& c : cases) {
        const std::size_t end = c.data.find("\r\n.\r\n") == std::string::npos ? 3 : c.data.find("\r\n.\r\n") + 5;
        for (std::size_t piece = 1; piece <= c.data.size(); ++piece) {
            const auto [body, used] = Body(c.data, piece);
            EXPECT_EQ(body, c.body) << c.name << " in pieces of " << piece;
            EXPECT_EQ(used, c.name == std::string("empty message") ? 3 : end) << c.name << " " << piece;
        }
    }
}

TEST(Pop3Listing, NumbersAndValues) {
    const auto entries = ParseListing("1 120\r\n2 3400\r\nbad\r\n-1 5\r\n4 abc def\r\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::int64_t, std::string>(1, "120")));
    EXPECT_EQ(entries[1], (std::pair<std::int64_t, std::string>(2, "3400")));
    EXPECT_EQ(entries[2], (std::pair<std::int64_t, std::string>(4, "abc")));
    EXPECT_EQ(ParseCount("42"), 42);
    for (const char* bad : {"", "-1", "4x", " 4", "1234567890123456789"}) EXPECT_FALSE(ParseCount(bad)) << bad;
}

} // namespace
} // namespace lumox::mail
