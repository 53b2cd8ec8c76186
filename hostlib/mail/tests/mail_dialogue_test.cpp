// The SMTP and POP3 dialogues over a scripted link: the server's side is a list of pieces handed
// out one per receive (then the connection closes), the client's bytes are recorded, and every
// report is kept.
#include "hostlib/mail/pop3_session.h"
#include "hostlib/mail/smtp_dialogue.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace lumox::mail {
namespace {

class ScriptedLink : public MailLink {
public:
    explicit ScriptedLink(std::vector<std::string> pieces) : pieces_(pieces.begin(), pieces.end()) {}
    bool sendAll(std::string_view bytes) override {
        sent.append(bytes);
        return true;
    }
    std::optional<std::size_t> receive(char* buffer, std::size_t capacity) override {
        if (pieces_.empty()) return 0;
        std::string& piece = pieces_.front();
        const std::size_t n = std::min(capacity, piece.size());
        piece.copy(buffer, n);
        piece.erase(0, n);
        if (piece.empty()) pieces_.pop_front();
        return n;
    }
    std::string lastError() const override { return "link error"; }

    std::string sent;

private:
    std::deque<std::string> pieces_;
};

struct Reports {
    std::vector<std::pair<int, std::string>> seen;
    bool stopAtProgress = false;
    MailReport report = [this](int code, std::string_view text) {
        seen.emplace_back(code, std::string(text));
        return !(stopAtProgress && code == kReportProgress);
    };
    std::string all() const {
        std::string text;
        for (const auto& [code, line] : seen) text += std::to_string(code) + " " + line + (line.ends_with('\n') ? "" : "\n");
        return text;
    }
};

const SmtpEnvelope kEnvelope{"Alice <alice@x.test>", "bob@y.test", "Carol <carol@y.test>", "dave@y.test"};
constexpr std::string_view kMessage = "From: Alice <alice@x.test>\r\nBcc: dave@y.test\r\n\r\nhello\r\n";

std::vector<std::string> Server(std::string_view ehlo, std::vector<std::string> afterEhlo) {
    std::vector<std::string> pieces{"220 ready\r\n", std::string(ehlo)};
    pieces.insert(pieces.end(), afterEhlo.begin(), afterEhlo.end());
    return pieces;
}

TEST(SmtpDialogue, CramMd5) {
    // The challenge of RFC 2195's example, user "tim", password "tanstaaftanstaaf"; the digest
    // is the one Python's hmac module gives (da8568ed...).
    ScriptedLink link(Server("250-x\r\n250 AUTH LOGIN PLAIN CRAM-MD5\r\n",
                             {"334 PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5jb20+\r\n", "235 ok\r\n",
                              "250 from\r\n", "250 to\r\n", "250 cc\r\n", "250 bcc\r\n", "354 go\r\n",
                              "250 queued\r\n", "221 bye\r\n"}));
    Reports r;
    SmtpDialogue dialogue(link, r.report);
    EXPECT_TRUE(dialogue.send("client.test", {"tim", "tanstaaftanstaaf"}, kEnvelope, kMessage));
    EXPECT_EQ(link.sent, "EHLO client.test\r\n"
                         "AUTH CRAM-MD5\r\n"
                         "dGltIGRhODU2OGVkMmRiNGRiZmFlZWMxY2M1MmJkMjY5Y2Nm\r\n"
                         "MAIL FROM:<alice@x.test>\r\n"
                         "RCPT TO:<bob@y.test>\r\nRCPT TO:<carol@y.test>\r\nRCPT TO:<dave@y.test>\r\n"
                         "DATA\r\n"
                         "From: Alice <alice@x.test>\r\n\r\nhello\r\n.\r\nQUIT\r\n");
    EXPECT_NE(r.all().find("2 ****\r\n"), std::string::npos) << r.all();
    EXPECT_EQ(r.all().find("dGltIGRh"), std::string::npos) << "the response is never shown";
}

TEST(SmtpDialogue, MechanismsInOrderOfPreference) {
    struct Case {
        const char* ehlo;
        std::vector<std::string> replies;
        std::string sent;   // what follows EHLO up to MAIL FROM
        std::string shown;  // a report that must be there
    };
    const Case cases[] = {
        {"250 AUTH=LOGIN\r\n", {"334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n", "235 ok\r\n"},
         "AUTH LOGIN\r\nYWxpY2U=\r\nc2VjcmV0\r\n", "2 ****\r\n"},
        {"250-x\r\n250 AUTH PLAIN\r\n", {"235 ok\r\n"}, "AUTH PLAIN AGFsaWNlAHNlY3JldA==\r\n",
         "2 AUTH PLAIN ****\r\n"},
        {"250-x\r\n250 SIZE 10\r\n", {}, "", "1 250-x"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> replies = c.replies;
        for (const char* more : {"250 f\r\n", "250 t\r\n", "250 c\r\n", "250 b\r\n", "354 go\r\n", "250 q\r\n"})
            replies.push_back(more);
        ScriptedLink link(Server(c.ehlo, replies));
        Reports r;
        SmtpDialogue dialogue(link, r.report);
        EXPECT_TRUE(dialogue.send("h", {"alice", "secret"}, kEnvelope, kMessage)) << c.ehlo << r.all();
        EXPECT_EQ(link.sent.substr(0, link.sent.find("MAIL FROM")), "EHLO h\r\n" + c.sent) << c.ehlo;
        EXPECT_NE(r.all().find(c.shown), std::string::npos) << r.all();
        EXPECT_EQ(r.all().find("c2VjcmV0"), std::string::npos) << r.all();
        EXPECT_EQ(r.all().find("AGFsaWNl"), std::string::npos) << r.all();
    }
}

TEST(SmtpDialogue, RepliesOfManyShapes) {
    // Split across reads, multi-line, and a final line of just the code.
    ScriptedLink link({"22", "0 rea", "dy\r\n", "250-x\r\n250-SIZE 1\r\n", "250\r\n", "250 f\r\n25", "0 t\r\n",
                       "550 no such user\r\n", "250 c\r\n", "354 go\r\n", "250 q\r\n"});
    Reports r;
    SmtpDialogue dialogue(link, r.report);
    EXPECT_TRUE(dialogue.send("h", {}, {"a@x", "b@y;nobody@y", "", "c@y"}, "x")) << r.all();
    EXPECT_NE(r.all().find("1 250-x\r\n250-SIZE 1\r\n250\r\n"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find("1 550 no such user"), std::string::npos);
}

TEST(SmtpDialogue, FailuresGiveFalse) {
    struct Case {
        const char* name;
        std::vector<std::string> server;
        std::string lastSent;  // the end of what the client sent
    };
    const std::string longReply(1 << 20, 'x');
    const Case cases[] = {
        {"ehlo and helo refused", {"220 r\r\n", "502 no\r\n", "502 no\r\n"}, "HELO h\r\n"},
        {"data refused", {"220 r\r\n", "250 h\r\n", "250 f\r\n", "250 t\r\n", "554 no\r\n"}, "DATA\r\n"},
        {"closed after data", {"220 r\r\n", "250 h\r\n", "250 f\r\n", "250 t\r\n", "354 go\r\n"}, "x\r\n.\r\n"},
        {"message refused", {"220 r\r\n", "250 h\r\n", "250 f\r\n", "250 t\r\n", "354 go\r\n", "552 big\r\n"},
         ".\r\n"},
        {"a reply without end", {"220 r\r\n", longReply}, "EHLO h\r\n"},
        {"no greeting", {}, ""},
    };
    for (const auto& c : cases) {
        ScriptedLink link(c.server);
        Reports r;
        SmtpDialogue dialogue(link, r.report);
        EXPECT_FALSE(dialogue.send("h", {}, {"a@x", "b@y", "", ""}, "x")) << c.name;
        EXPECT_TRUE(link.sent.ends_with(c.lastSent)) << c.name << ": " << link.sent;
    }
}

TEST(SmtpDialogue, HeloWithoutAuthentication) {
    ScriptedLink link({"220 r\r\n", "500 what\r\n", "250 hi\r\n", "250 f\r\n", "250 t\r\n", "354 go\r\n", "250 q\r\n"});
    Reports r;
    SmtpDialogue dialogue(link, r.report);
    EXPECT_TRUE(dialogue.send("h", {"alice", "secret"}, {"a@x", "b@y", "", ""}, "x"));
    EXPECT_EQ(link.sent.substr(0, 33), "EHLO h\r\nHELO h\r\nMAIL FROM:<a@x>\r\n");
}

TEST(SmtpDialogue, UnsafeAddressesSendNothing) {
    for (const SmtpEnvelope& envelope : {SmtpEnvelope{"a@x", "b@y\r\nDATA", "", ""},
                                         SmtpEnvelope{"a@x\x01", "b@y", "", ""}, SmtpEnvelope{"a@x", " ; ", "", ""}}) {
        ScriptedLink link({"220 r\r\n"});
        Reports r;
        SmtpDialogue dialogue(link, r.report);
        EXPECT_FALSE(dialogue.send("h", {}, envelope, "x"));
        EXPECT_EQ(link.sent, "");
        ASSERT_EQ(r.seen.size(), 1u);
        EXPECT_EQ(r.seen[0].first, kReportFailure);
    }
}

TEST(SmtpDialogue, ProgressPerLineAndFalseStops) {
    ScriptedLink link({"220 r\r\n", "250 h\r\n", "250 f\r\n", "250 t\r\n", "354 go\r\n", "250 q\r\n"});
    Reports r;
    r.stopAtProgress = true;
    SmtpDialogue dialogue(link, r.report);
    EXPECT_FALSE(dialogue.send("h", {}, {"a@x", "b@y", "", ""}, "one\r\ntwo\r\n"));
    EXPECT_EQ(r.seen.back(), (std::pair<int, std::string>(kReportProgress, "5")));
    EXPECT_TRUE(link.sent.ends_with("DATA\r\n")) << "nothing of the message goes before the stop";
}

// ---- POP3 ----

TEST(Pop3Session, LoginMasksThePassword) {
    ScriptedLink link({"+OK ready\r\n", "+OK user\r\n", "+OK in\r\n"});
    Reports r;
    Pop3Session session(link, r.report);
    EXPECT_TRUE(session.open("alice", "secret"));
    EXPECT_EQ(link.sent, "USER alice\r\nPASS secret\r\n");
    EXPECT_EQ(r.all(), "2 USER alice\r\n2 PASS ****\r\n");
}

TEST(Pop3Session, LoginRefusals) {
    struct Case {
        std::vector<std::string> server;
        std::string user, password, sent;
    };
    const Case cases[] = {
        {{"+OK r\r\n", "+OK u\r\n", "-ERR wrong\r\n"}, "alice", "bad", "USER alice\r\nPASS bad\r\n"},
        {{"-ERR busy\r\n"}, "alice", "x", ""},
        {{"+OK r\r\n"}, "alice\r\nDELE 1", "x", ""},
        {{"+OK r\r\n"}, "alice", std::string("x\0y", 3), ""},
    };
    for (const auto& c : cases) {
        ScriptedLink link(c.server);
        Reports r;
        Pop3Session session(link, r.report);
        EXPECT_FALSE(session.open(c.user, c.password)) << c.user;
        EXPECT_EQ(link.sent, c.sent);
    }
}

TEST(Pop3Session, MultiLineRepliesAndStep) {
    std::string longLine = "+OK " + std::string(2000, 'x') + "\r\n";
    ScriptedLink link({"+OK r\r\n", "+OK 2 msgs\r\n1 10\r", "\n2 20\r\n.", "\r\n", longLine, "+OK 2 20\r\n",
                       "+OK\r\n.\r\n", "-ERR no such message\r\n", "+OK\r\nhalf"});
    Reports r;
    Pop3Session session(link, r.report);
    ASSERT_TRUE(session.open("", ""));
    EXPECT_EQ(session.multiLine("LIST\r\n", kMaxPop3Listing, false), "1 10\r\n2 20\r\n");
    EXPECT_EQ(session.simple("NOOP\r\n"), longLine.substr(0, longLine.size() - 2));
    EXPECT_EQ(session.simple("LIST 2\r\n"), "+OK 2 20") << "the long line was read to its end";
    EXPECT_EQ(session.multiLine("RETR 1\r\n", 1000, true), "") << "an empty message ends at once";
    EXPECT_FALSE(session.multiLine("RETR 9\r\n", 1000, true));
    EXPECT_FALSE(session.broken());
    EXPECT_FALSE(session.multiLine("RETR 2\r\n", 1000, true)) << "closed mid-message";
    EXPECT_TRUE(session.broken());
    EXPECT_EQ(r.seen.back().first, kReportFailure);
}

TEST(Pop3Session, ProgressFalseStops) {
    ScriptedLink link({"+OK r\r\n", "+OK\r\nline\r\n", "more\r\n.\r\n"});
    Reports r;
    r.stopAtProgress = true;
    Pop3Session session(link, r.report);
    ASSERT_TRUE(session.open("", ""));
    EXPECT_FALSE(session.multiLine("RETR 1\r\n", 1000, true));
    EXPECT_TRUE(session.stopped());
    EXPECT_EQ(r.seen.back(), (std::pair<int, std::string>(kReportProgress, "6")));
}

} // namespace
} // namespace lumox::mail
