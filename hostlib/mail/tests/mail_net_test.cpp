// SendMail and RecvMail under Wine, inside the session's private network namespace, against
// aiosmtpd and dovecot (tests/net/smtp_peer.py, pop3_peer.py) and the test bed's scripted
// responder, all on 127.0.0.1. The members block, so the scripts run straight through.
#include "hostlib/mail/winsock_link.h"
#include "hostlib/net/tests/socket_script_test.h"

#include <filesystem>
#include <string>

namespace lumox::testing {
namespace {

// Gives the port as text for `std::stoi` in SetUp. An unset variable counts as "0", so SetUp still
// gets through, while a value that does not start with a number makes `std::stoi` throw.
std::string PeerPort(const char* kind) {
    const char* port = std::getenv(kind);
    return port ? port : "0";
}

// Every test starts with both peer ports as script globals and the full mechanism list in place.
// Script globals outlast one Run: a test sends in one call and reads `log` in the next.
class MailNetTest : public SocketScriptTest {
protected:
    void SetUp() override {
        SocketScriptTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would use a half-made engine.
        if (HasFatalFailure()) return;
        // Set again for each test, so the shorter times that the responder tests choose do not
        // carry over into the next one.
        mail::SetMailTimeoutMs(60000);
        Global("smtpPort") = Value::Integer(std::stoi(PeerPort("LUMOX_PEER_SMTP_PORT")));
        Global("pop3Port") = Value::Integer(std::stoi(PeerPort("LUMOX_PEER_POP3_PORT")));
        // Undoes a list that an earlier test has narrowed: the mechanism test, for one, ends with
        // PLAIN alone.
        SetSmtpMechanisms(R"(["CRAM-MD5", "LOGIN", "PLAIN"])");
    }

    // `list` is pasted in as it stands, so it has to be a JSON array. The stream is a temporary
    // and closes at the end of the statement, which puts the file on disk before the script
    // connects.
    static void SetSmtpMechanisms(const std::string& list) {
        std::ofstream(WorkPath("smtp\\config.json"), std::ios::binary) << R"({"mechanisms": )" << list << "}";
    }
    // Counts upwards from 0 to the first number that does not exist, so it relies on messages
    // being numbered without gaps. The count is also the number the next message gets: with 0 and
    // 1 stored it gives 2. That is why tests take it before a send and then read `Stored(before,
    // ...)`.
    static int StoredMessages() {
        int n = 0;
        while (std::filesystem::exists(WorkPath("smtp\\messages\\" + std::to_string(n)))) ++n;
        return n;
    }
    // `part` is a file name inside the message's folder; the tests read "from", "rcpt", "data" and
    // "subject".
    static std::string Stored(int message, const char* part) {
        return ReadWorkFile("smtp\\messages\\" + std::to_string(message) + "\\" + part);
    }

    // Runs the script and gives its last value as text; the script failing is a test failure.
    std::string Run(const std::string& script) {
        // The engine's error and trace go into the failure text. ASSERT_TRUE cannot be used in a
        // function that returns a value, so after a failed script the caller still gets
        // `outcome.last` and goes on to compare it.
        const ScriptOutcome outcome = RunScript(script);
        EXPECT_TRUE(outcome.ran) << outcome.error << "\n" << outcome.trace;
        return outcome.last;
    }
};

// A message and a SendMail for the aiosmtpd account; `log` collects "code text" lines.
constexpr std::string_view kSmtpSetup = R"(
log = "";
m = new Mail();
m.from = "Alice <alice@x.test>";
m.to = "Bob <bob@y.test>; carol@y.test";
m.subject = "Hello";
m.text = "Hi.\n";
s = new SendMail();
s.server = "127.0.0.1"; s.port = smtpPort;
s.username = "alice"; s.password = "wonderland";
s.onSend = function(code, text) { if (code != 3) log += code + " " + text + (code == 0 ? "\n" : ""); return true; };
)";

// Scripts collect results one statement each (`a[a.length] = ...`): the engine evaluates the
// elements of an array literal from the last to the first.

// ---- aiosmtpd ----

TEST_F(MailNetTest, AuthenticatesWithThePreferredMechanismOffered) {
    struct Case {
        const char* offered;
        const char* command;  // the AUTH line the handler sees
    };
    // The first row offers all three and expects CRAM-MD5; the others offer a single mechanism, so
    // that one has to be used. The PLAIN row ends in `****` because that command carries the
    // credentials on its own line, and the handler is shown a mask instead.
    const Case cases[] = {
        {R"(["CRAM-MD5", "LOGIN", "PLAIN"])", "2 AUTH CRAM-MD5\r\n"},
        {R"(["LOGIN"])", "2 AUTH LOGIN\r\n"},
        {R"(["PLAIN"])", "2 AUTH PLAIN ****\r\n"},
    };
    for (const auto& c : cases) {
        // Has to come before the send, whose EHLO reply must already offer the new list.
        SetSmtpMechanisms(c.offered);
        const int before = StoredMessages();
        EXPECT_EQ(Run(std::string(kSmtpSetup) + "s.send(m);"), "true") << c.offered << Global("log").tag;
        const std::string log = Run("log;");
        EXPECT_NE(log.find(c.command), std::string::npos) << log;
        // Code 1 marks a line from the server, and 235 is SMTP's reply for a login that succeeded.
        EXPECT_NE(log.find("1 235"), std::string::npos) << log;
        // Neither the password nor any coding of it reaches the handler.
        for (const char* secret : {"wonderland", "d29uZGVybGFuZA", "AGFsaWNlAHdvbmRlcmxhbmQ"})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
        // The count grows by one per row, which shows that the login led to a delivery and not
        // just to a 235.
        EXPECT_EQ(StoredMessages(), before + 1) << c.offered;
    }
}

TEST_F(MailNetTest, WrongPasswordIsRefused) {
    const int before = StoredMessages();
    // The script appended to the set-up runs after it, so its assignment replaces the right
    // password before `send` starts.
    EXPECT_EQ(Run(std::string(kSmtpSetup) + "s.password = 'wrong'; s.send(m);"), "false");
    EXPECT_NE(Run("log;").find("1 535 "), std::string::npos) << Run("log;");
    // A refused login has to end the dialogue: going on to MAIL without one could still store a
    // message.
    EXPECT_EQ(StoredMessages(), before);
}

// Covers the address forms together: `;` between the To addresses, `,` between the Cc ones, and
// display names that must not reach the envelope. The body has a line starting with a dot, a line
// that looks like a header, bare line feeds and a last line without an end.
TEST_F(MailNetTest, EnvelopeAndDataAsDelivered) {
    const int before = StoredMessages();
    EXPECT_EQ(Run(std::string(kSmtpSetup) + R"(
m.cc = "dave@y.test, Eve <eve@y.test>";
m.bcc = "Hidden <hidden@y.test>";
m.text = "First line\n.leading dot\nbcc: text\nlast";
s.send(m);)"),
              "true");
    // Fatal, because the reads below would otherwise look for files of a message that was never
    // stored.
    ASSERT_EQ(StoredMessages(), before + 1);
    EXPECT_EQ(Stored(before, "from"), "alice@x.test");
    // Recipients come in the order To, Cc, Bcc, one RCPT each, reduced to the bare address. The
    // Bcc address has to be here, since the envelope is the only place that may name it.
    EXPECT_EQ(Stored(before, "rcpt"), "bob@y.test\ncarol@y.test\ndave@y.test\neve@y.test\nhidden@y.test\n");
    const std::string data = Stored(before, "data");
    // The search is case-sensitive, so the body's own "bcc: text" does not trip it; that line must
    // survive, as checked below.
    EXPECT_EQ(data.find("Bcc:"), std::string::npos) << data;
    EXPECT_EQ(data.find("hidden@y.test"), std::string::npos) << data;
    // SMTP doubles a dot at the start of a line and the receiver takes one off again. A missing or
    // a second doubling would show here as no dot or two. The CR LF around the line also shows
    // that the script's bare "\n" was converted.
    EXPECT_NE(data.find("\r\n.leading dot\r\n"), std::string::npos) << data;
    EXPECT_NE(data.find("\r\nbcc: text\r\n"), std::string::npos) << data;
    // The header keeps the text the script set, semicolon and display name included; only the
    // envelope is split into addresses.
    EXPECT_NE(data.find("\r\nTo: Bob <bob@y.test>; carol@y.test\r\n"), std::string::npos) << data;
}

TEST_F(MailNetTest, SubjectsDecodeToTheOriginal) {
    // Plain ASCII, bytes above 127 that need encoding, and 200 characters that are too long for
    // one encoded word. The literal is broken before the "e" because a hex escape takes in every
    // hex digit that follows, so "\xDFe" would be read as one escape.
    const std::string subjects[] = {"Plain ASCII subject", "Gr\xFC\xDF" "e \xE0 \xE9t\xE9 na\xEFve", std::string(200, 'x')};
    for (const std::string& subject : subjects) {
        const int before = StoredMessages();
        // Passed as a global, so the raw bytes need no quoting inside the script text.
        Global("subject") = Str(subject);
        EXPECT_EQ(Run(std::string(kSmtpSetup) + "m.subject = subject; s.send(m);"), "true");
        ASSERT_EQ(StoredMessages(), before + 1);
        EXPECT_EQ(Stored(before, "subject"), subject);
    }
}

// The handler notes a code only when it differs from the one before, so several calls in a row
// with the same code count once and the result does not depend on how the data was cut up. The 20
// digits are 1 for the greeting, seven pairs 21 up to the reply to DATA, one 3 for the lines, and
// two pairs 21 for the dot and QUIT.
TEST_F(MailNetTest, HandlerSeesTheDialogueInOrder) {
    EXPECT_EQ(Run(std::string(kSmtpSetup) + R"(
codes = [];
s.onSend = function(code, text) {
    if (codes.length == 0 || codes[codes.length - 1] != code) codes[codes.length] = code;
    return true;
};
s.send(m);)"),
              "true");
    // The greeting; EHLO, AUTH CRAM-MD5, the response, MAIL, two RCPT and DATA with their
    // replies; the lines; the dot and QUIT with theirs.
    EXPECT_EQ(Run("codes.join('');"), "12121212121212132121");
}

TEST_F(MailNetTest, FalseAtProgressAbortsAndNothingIsStored) {
    const int before = StoredMessages();
    EXPECT_EQ(Run(std::string(kSmtpSetup) + R"(
progress = 0;
s.onSend = function(code, text) { if (code == 3) { progress++; return false; } return true; };
s.send(m);)"),
              "false");
    // One call and no more: after the first false the handler gets no further progress.
    EXPECT_EQ(Run("progress;"), "1");
    // Something that must not happen cannot be waited for, so the server gets 300 ms in which a
    // wrongly finished message would turn up.
    Sleep(300);
    EXPECT_EQ(StoredMessages(), before);
}

TEST_F(MailNetTest, ClosedPortCannotConnect) {
    // Binding to port 0 makes the system pick a free port. Its number is read while the socket is
    // open, then the socket is closed, so nothing is listening there when `send` connects.
    EXPECT_EQ(Run(std::string(kSmtpSetup) + R"(
p = new Socket(); p.create(0, $SOCK_STREAM, 0, "127.0.0.1"); closed = p.getSockName().port; p.close();
s.port = closed;
s.send(m);)"),
              "false");
    // This is the whole log, so no server line and no command came before the failure. The newline
    // is added by the set-up's handler, which ends code 0 lines itself.
    EXPECT_EQ(Run("log;"), "0 can't connect to the smtp server\n");
}

TEST_F(MailNetTest, SendNeedsAMailWithFromAndTo) {
    // Three refusals in turn: no argument, a number instead of a Mail, and a Mail with `from` but
    // no `to`. The fourth element is the log, which is still empty, hence the comma at the end of
    // the expected text.
    EXPECT_EQ(Run(std::string(kSmtpSetup) + R"(
n = new Mail(); n.from = "a@x.test";
a = [];
a[a.length] = s.send(); a[a.length] = s.send(1); a[a.length] = s.send(n); a[a.length] = log;
a.join();)"),
              "false,false,false,");
}

// A handler that drops the last reference to its SendMail or RecvMail and collects: the
// object is still the receiver of the running member, so it stays alive and the dialogue ends
// as it would have.
TEST_F(MailNetTest, HandlerDroppingItsObjectLeavesTheDialogueWhole) {
    const int before = StoredMessages();
    // Each handler nulls the global and collects on every call, so the object is at risk from the
    // first line of the dialogue on. The last two values show that the handlers really ran; the
    // first two show that the calls still gave their normal results.
    EXPECT_EQ(Run(std::string(kSmtpSetup) + R"(
s.onSend = function(code, text) { s = null; Hooks.collect(); return true; };
sent = s.send(m);
r = new RecvMail(); r.server = "127.0.0.1"; r.port = pop3Port; r.username = "alice"; r.password = "wonderland";
r.onRecv = function(code, text) { r = null; Hooks.collect(); return true; };
opened = r.connect();
Hooks.collect();
sent + " " + opened + " " + (s == null) + " " + (r == null);)"),
              "true true true true");
    EXPECT_EQ(StoredMessages(), before + 1);
}

// ---- the scripted responder as an SMTP server ----

// A transcript: the greeting, then for each reply the command line it answers.
std::string SmtpTranscript(std::initializer_list<std::string> replies, const std::string& tail = "") {
    // In a raw string `\r\n` stays as backslash sequences, which the JSON reader turns into the
    // two bytes. Test code that uses ordinary literals has to write `\\r\\n` for the same effect.
    std::string json = R"([{"send": "220 ready\r\n"})";
    // Two replies A and B give: greeting, wait for a line, A, wait for a line, B. `tail` is
    // appended unchanged, so it has to bring its own leading comma.
    for (const std::string& reply : replies) json += R"(, {"expect_line": true}, )" + reply;
    return json + tail + "]";
}
// `text` goes into the JSON without escaping, so the caller passes it already escaped.
std::string Reply(const std::string& text, const char* mode = "once") {
    return R"({"send": ")" + text + R"(", "mode": ")" + mode + R"("})";
}

// The two recipients matter to the transcripts: after the greeting and any login, the client sends
// MAIL, RCPT, RCPT and DATA, and each of them uses up one reply. Adding an address here would put
// every transcript below out of step.
constexpr std::string_view kResponderSetup = R"(
log = "";
m = new Mail(); m.from = "a@x.test"; m.to = "b@y.test;c@y.test"; m.text = "one\ntwo\n.three\n";
s = new SendMail(); s.server = "127.0.0.1"; s.port = responderPort;
s.username = "alice"; s.password = "wonderland";
s.onSend = function(code, text) { if (code != 3) log += code + " " + text + (code == 0 ? "\n" : ""); return true; };
)";

TEST_F(MailNetTest, ResponderDialogues) {
    const std::string ok = Reply("250 ok\\r\\n");
    const std::string go = Reply("354 go\\r\\n");
    // Follows the 354. The responder waits for one byte of the message and gives the rest 0.2 s to
    // arrive, so it need not know how many lines there are. The replies to the message and to QUIT
    // then leave in one send, so the client may find the 221 waiting before it has sent QUIT.
    const std::string message = R"(, {"read": 1}, {"pause": 0.2}, )" + Reply("250 queued\\r\\n221 bye\\r\\n");
    struct Case {
        const char* name;
        std::string transcript;
        const char* result;
        const char* sent;    // the client's bytes must contain this
        const char* absent;  // and not this
    };
    mail::SetMailTimeoutMs(5000);
    // Each list has one reply per client line. In the first row these answer EHLO, AUTH LOGIN,
    // user name, password, MAIL, RCPT, RCPT and DATA: eight replies. Rows whose EHLO reply offers
    // no AUTH go straight on to MAIL although a user name is set. In the refused recipient row the
    // 550 answers the first RCPT, and the send still counts as true because the second is
    // accepted.
    const Case cases[] = {
        {"AUTH= alone leads to LOGIN",
         SmtpTranscript({Reply("250-x\\r\\n250 AUTH=LOGIN\\r\\n"), Reply("334 VXNlcm5hbWU6\\r\\n"),
                         Reply("334 UGFzc3dvcmQ6\\r\\n"), Reply("235 ok\\r\\n"), ok, ok, ok, go},
                        message),
         "true", "AUTH LOGIN\r\nYWxpY2U=\r\nd29uZGVybGFuZA==\r\n", "AUTH PLAIN"},
        {"EHLO refused leads to HELO without AUTH",
         SmtpTranscript({Reply("502 no\\r\\n"), Reply("250 hi\\r\\n"), ok, ok, ok, go}, message), "true",
         "HELO ", "AUTH"},
        {"split and multi-line replies, a final 250 alone",
         SmtpTranscript({Reply("250-x\\r\\n250-SIZE 100\\r\\n250\\r\\n", "bytewise"), Reply("250 ok\\r\\n", "bytewise"),
                         ok, ok, go},
                        message),
         "true", "RCPT TO:<c@y.test>\r\nDATA\r\n", "AUTH"},
        {"a refused recipient leaves the others",
         SmtpTranscript({Reply("250 x\\r\\n"), ok, Reply("550 no such user\\r\\n"), ok, go}, message), "true",
         "RCPT TO:<c@y.test>\r\nDATA\r\n", ""},
        {"DATA refused", SmtpTranscript({Reply("250 x\\r\\n"), ok, ok, ok, Reply("554 no\\r\\n")}), "false", "DATA\r\n",
         "one"},
        {"closed after DATA", SmtpTranscript({Reply("250 x\\r\\n"), ok, ok, ok, go}, R"(, {"close": "graceful"})"),
         "false", "DATA\r\n", ""},
    };
    for (const auto& c : cases) {
        SetTranscript(c.transcript);
        // The number of connections so far is the index of the one the next send opens.
        const int connection = ResponderConnections();
        EXPECT_EQ(Run(std::string(kResponderSetup) + "s.send(m);"), c.result) << c.name << "\n" << Run("log;");
        // The responder works on its own side, so `send` can return before the last bytes are
        // recorded. Waiting for the close in its log makes the received bytes complete before they
        // are searched.
        ASSERT_TRUE(PumpMessagesUntil([&] { return ResponderLog(connection).find("closed") != std::string::npos; }, 5000))
            << c.name;
        const std::string sent = ResponderReceived(connection);
        EXPECT_NE(sent.find(c.sent), std::string::npos) << c.name << "\n" << sent;
        // An empty string is found in any text, so a row with nothing to exclude has to skip this
        // check.
        if (*c.absent) {
            EXPECT_EQ(sent.find(c.absent), std::string::npos) << c.name << "\n" << sent;
        }
        // Every CR is followed by LF and every LF follows a CR.
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // The script's text ends its lines with a bare "\n", so these two checks pass only if
            // "one\ntwo\n" went out as "one\r\ntwo\r\n".
            if (sent[i] == '\r') {
                EXPECT_TRUE(i + 1 < sent.size() && sent[i + 1] == '\n') << c.name << " at " << i;
            }
            if (sent[i] == '\n') {
                EXPECT_TRUE(i > 0 && sent[i - 1] == '\r') << c.name << " at " << i;
            }
        }
    }
}

TEST_F(MailNetTest, SilentOrFloodingServersFailPromptly) {
    struct Case {
        const char* name;
        std::string transcript;
    };
    // The first server goes quiet after its greeting. The second answers EHLO with 1048576 bytes
    // that never form a line, so a client waiting for a line end would keep collecting.
    const Case cases[] = {
        {"stops answering", R"([{"send": "220 ready\r\n"}, {"pause": 10}])"},
        {"a reply of 1 MB without a line end", R"([{"send": "220 ready\r\n"}, {"expect_line": true}, {"send_repeat": "x", "count": 1048576}, {"pause": 10}])"},
    };
    // Well below the 10 s pauses in the transcripts, so the failure has to come from the client
    // and not from the server hanging up.
    mail::SetMailTimeoutMs(1500);
    for (const auto& c : cases) {
        SetTranscript(c.transcript);
        const DWORD start = GetTickCount();
        EXPECT_EQ(Run(std::string(kResponderSetup) + "s.send(m);"), "false") << c.name;
        // The limit lies between the 1.5 s timeout and the 10 s pause: it leaves 3.5 s for a slow
        // machine, yet a client that sat out the pause would exceed it. The unsigned subtraction
        // stays right if the tick count wraps between the two calls.
        EXPECT_LT(GetTickCount() - start, 5000u) << c.name;
        EXPECT_NE(Run("log;").find("0 "), std::string::npos) << c.name << Run("log;");
    }
}

TEST_F(MailNetTest, ManualChannel) {
    // The step that reads 6 bytes matches "QUIT\r\n", which the script sends in two halves of
    // three bytes: "QUI" by `write`, which asks for no reply, and "T\r\n" by `command`, which
    // does.
    SetTranscript(R"([{"send": "220 ready\r\n"}, {"expect_line": true}, {"send": "250-x\r\n250 ok\r\n"}, {"read": 6}, {"send": "221 bye\r\n"}])");
    const int connection = ResponderConnections();
    // `connect` leaves the greeting unread, and `command("")` sends nothing and fetches it. A
    // multi-line reply comes back whole, as one string. Before `connect` and after `close`,
    // `command` gives false.
    EXPECT_EQ(Run(std::string(kResponderSetup) + R"(
r = [];
r[r.length] = s.command("x");
r[r.length] = s.connect();
r[r.length] = s.command("");
r[r.length] = s.command("EHLO me\r\n");
r[r.length] = s.write("QUI");
r[r.length] = s.command("T\r\n");
s.close();
r[r.length] = s.command("NOOP\r\n");
r[r.length] = s.toString();
r.join("|");)"),
              "false|true|220 ready\r\n|250-x\r\n250 ok\r\n|true|221 bye\r\n|false|[object SendMail]");
    ASSERT_TRUE(PumpMessagesUntil([&] { return ResponderLog(connection).find("client closed") != std::string::npos; }, 5000));
    // Exactly the 9 bytes of EHLO and the 6 of QUIT: the commands tried before `connect` and after
    // `close` put nothing on the wire.
    EXPECT_EQ(ResponderReceived(connection), "EHLO me\r\nQUIT\r\n");
}

// ---- dovecot ----

constexpr std::string_view kPop3Setup = R"(
log = "";
r = new RecvMail(); r.server = "127.0.0.1"; r.port = pop3Port;
r.username = "alice"; r.password = "wonderland";
r.onRecv = function(code, text) { if (code != 3) log += code + " " + text; return true; };
)";

TEST_F(MailNetTest, Pop3WrongPassword) {
    EXPECT_EQ(Run(std::string(kPop3Setup) + "r.password = 'wrong'; r.connect();"), "false");
    const std::string log = Run("log;");
    EXPECT_NE(log.find("1 -ERR"), std::string::npos) << log;
    // The handler sees the PASS command with its argument masked. The set-up's handler logs every
    // code but 3, so an unmasked password would be caught by the search below.
    EXPECT_NE(log.find("2 PASS ****\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("wrong"), std::string::npos) << log;
}

TEST_F(MailNetTest, Pop3ClosedPortGivesTheSystemsWords) {
    // The handler is replaced so that each line ends in a newline whatever its code. `stat`
    // without a connection gives undefined.
    EXPECT_EQ(Run(std::string(kPop3Setup) + R"(
p = new Socket(); p.create(0, $SOCK_STREAM, 0, "127.0.0.1"); r.port = p.getSockName().port; p.close();
r.onRecv = function(code, text) { log += code + " " + text + "\n"; return true; };
a = [];
a[a.length] = r.connect();
a[a.length] = typeof r.stat();
a.join("|");)"),
              "false|undefined");
    const std::string log = Run("log;");
    EXPECT_EQ(log.substr(0, 2), "0 ") << log;
    // "0 " and the newline make three characters, so more than four means at least two characters
    // of message. The words themselves come from the system and are not compared.
    EXPECT_GT(log.size(), 4u) << log;
}

TEST_F(MailNetTest, Pop3Listings) {
    // Message numbers start at 1 and the arrays at 0, so `list(2)` matches `sizes[1]` and
    // `uidl(3)` matches `ids[2]`. The total of the sizes has to agree with the 403 that `stat`
    // reports. A number passed as a string, a message that does not exist and a call after `quit`
    // all give undefined.
    EXPECT_EQ(Run(std::string(kPop3Setup) + R"(
r.connect();
sizes = r.list(); ids = r.uidl(); total = 0;
for (i = 0; i < sizes.length; i++) total += sizes[i];
a = [];
a[a.length] = r.stat();
a[a.length] = sizes.length;
a[a.length] = total;
a[a.length] = r.list(2) == sizes[1];
a[a.length] = ids.length;
a[a.length] = r.uidl(3) == ids[2];
a[a.length] = typeof ids[0];
a[a.length] = typeof r.list("2");
a[a.length] = typeof r.list(99);
a[a.length] = r.noop();
a[a.length] = r.quit();
a[a.length] = typeof r.stat();
a.join("|");)"),
              "3 403|3|403|true|3|true|string|undefined|undefined|true|true|undefined");
}

TEST_F(MailNetTest, Pop3RetrAndTop) {
    // `progress` keeps the text of the last code 3 call only. POP3 doubles the dot at the start of
    // a line, and the text comes back with a single one. `top(1, 0)` asks for no body lines and
    // gives the header block with its blank line. A string argument and an unknown number both
    // give null.
    EXPECT_EQ(Run(std::string(kPop3Setup) + R"(
r.connect();
progress = 0;
r.onRecv = function(code, text) { if (code == 3) progress = text; return true; };
m = r.retr(2);
a = [m.from, m.subject, m.text, progress];
a[a.length] = r.top(1, 0);
a[a.length] = r.retr("2") === null;
a[a.length] = r.retr(9) === null;
a.join("|");)"),
              "Carol <carol@x.test>|second message|Line one.\r\n.dot line\r\nLast line.\r\n|217|"
              "From: Alice Sender <alice@x.test>\r\nTo: bob@y.test\r\nSubject: first\r\nMessage-ID: <1@x.test>\r\n\r\n|true|true");
}

TEST_F(MailNetTest, Pop3FalseAtProgressAbortsAndCloses) {
    // After the abort `stat` gives undefined, so the connection is gone. Were it kept open, the
    // unread rest of the message would be taken for the reply to the next command.
    EXPECT_EQ(Run(std::string(kPop3Setup) + R"(
r.connect();
r.onRecv = function(code, text) { return code != 3; };
a = [];
a[a.length] = r.retr(1) === null;
a[a.length] = typeof r.stat();
a.join("|");)"),
              "true|undefined");
}

TEST_F(MailNetTest, Pop3DeleteTakesEffectAtQuitUnlessReset) {
    // Three sessions: the first deletes and resets, so the second still sees 3 messages and 403
    // bytes; that one deletes and quits, so the third sees 2 and 330. The test needs bob's mailbox
    // to start with three messages and leaves two behind, and it uses bob so that alice's listings
    // in the other tests keep their numbers.
    EXPECT_EQ(Run(std::string(kPop3Setup) + R"(
r.username = "bob";
a = [];
a[a.length] = r.connect(); a[a.length] = r.dele(3); a[a.length] = r.rset(); a[a.length] = r.quit();
r.connect(); a[a.length] = r.stat(); a[a.length] = r.dele(3); a[a.length] = r.quit();
r.connect(); a[a.length] = r.stat(); a[a.length] = r.dele("3"); a[a.length] = r.dele(); a[a.length] = r.quit();
a.join("|");)"),
              "true|true|true|true|3 403|true|true|2 330|false|false|true");
}

// ---- the scripted responder as a POP3 server ----

TEST_F(MailNetTest, Pop3ResponderDialogues) {
    // A reply line of 3006 bytes: "+OK ", 3000 letters and CR LF. `noop` has to take all of it, or
    // the remainder would be read as the answer to RETR.
    const std::string longLine = "+OK " + std::string(3000, 'y') + "\\r\\n";
    struct Case {
        const char* name;
        std::string reply;  // the server's answer to RETR 1
        const char* text;   // the message's text, "null" for none
    };
    // The blank line after "+OK" is the end of an empty header block, so the text starts behind
    // it. In the third row the first send ends with a lone dot, which could be the start of the
    // terminator or of a doubled dot; only the next read settles it, and "..second" becomes
    // ".second".
    const Case cases[] = {
        {"terminator byte by byte", R"({"send": "+OK\r\n\r\nbody\r\n.\r\n", "mode": "bytewise"})", "body\r\n"},
        {"empty message", R"({"send": "+OK\r\n.\r\n"})", ""},
        {"dot line at a read boundary",
         R"({"send": "+OK\r\n\r\nfirst\r\n."}, {"pause": 0.3}, {"send": ".second\r\n.\r\n"})", "first\r\n.second\r\n"},
        {"-ERR", R"({"send": "-ERR no such message\r\n"})", "null"},
        {"closed mid-message", R"({"send": "+OK\r\n\r\nhalf"}, {"close": "graceful"})", "null"},
    };
    for (const auto& c : cases) {
        // The waits stand for NOOP, RETR and LIST. There is no step for a login, so `connect` must
        // send no line of its own here.
        SetTranscript(R"([{"send": "+OK ready\r\n"}, {"expect_line": true}, {"send": ")" + longLine +
                      R"("}, {"expect_line": true}, )" + c.reply + R"(, {"expect_line": true}, {"send": "+OK 1 200\r\n"}])");
        // The final `list(1)` shows whether the stream is still in step: 200 comes back only if
        // RETR consumed its whole reply and nothing beyond it. That holds after -ERR too, while a
        // connection closed in mid-message leaves undefined.
        EXPECT_EQ(Run(std::string(kPop3Setup) + R"(
r.port = responderPort; r.username = ""; r.password = "";
r.connect();
noop = r.noop();
m = r.retr(1);
t = m == null ? "null" : m.text;
after = r.list(1);
noop + "|" + t + "|" + after;)"),
                  std::string("true|") + c.text + (std::string(c.name) == "closed mid-message" ? "|undefined" : "|200"))
            << c.name << "\n" << Run("log;");
    }
}

} // namespace
} // namespace lumox::testing
