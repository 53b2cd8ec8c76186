// Inet's HTTP members under Wine, inside the test session's private network namespace, against
// nginx (plain, with a certificate of the build tree's test CA, self-signed), pyftpdlib and the
// scripted responder on loopback. The members block, so no messages are pumped.
#include "hostlib/net/inet_timeout.h"
#include "hostlib/net/tests/socket_script_test.h"

#include <wincrypt.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumox::testing {
namespace {

// The shortened time-out of these tests.
constexpr DWORD kTestTimeoutMs = 2000;

std::string Port(const char* kind) {
    const char* port = std::getenv((std::string("LUMOX_PEER_") + kind + "_PORT").c_str());
    return port != nullptr ? port : "0";
}
std::string Http() { return "http://localhost:" + Port("HTTP"); }
std::string Https() { return "https://localhost:" + Port("HTTPS"); }
std::string Ftp() { return "ftp://127.0.0.1:" + Port("FTP"); }
std::string Responder() { return "http://127.0.0.1:" + Port("RESPONDER"); }

// The bytes the HTTP and FTP peers serve as big.bin.
std::string BigBytes() {
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
    return bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the build tree's test CA to the prefix's machine Root store (it stays there: the prefix
// belongs to the build tree, and Wine keeps trusting a removed root for the session anyway).
bool TrustTestCa() {
    const std::string der = ReadWorkFile("..\\test-ca\\ca.der");
    if (der.empty()) return false;
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
    if (store == nullptr) return false;
    const BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                        reinterpret_cast<const BYTE*>(der.data()),
                                                        static_cast<DWORD>(der.size()), CERT_STORE_ADD_USE_EXISTING,
                                                        nullptr);
    CertCloseStore(store, 0);
    return added != FALSE;
}

class InetHttpTest : public HostClassTest {
protected:
    static void SetUpTestSuite() {
        SetInetTimeoutForTesting(kTestTimeoutMs);
        caTrusted = TrustTestCa();
    }
    static void TearDownTestSuite() { SetInetTimeoutForTesting(0); }
    static inline bool caTrusted = false;

    void SetUp() override {
        HostClassTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunScript(R"(
inet = new Inet();
calls = [];
inet.onGetUrl = function(code, text) { calls[calls.length] = code + ":" + text; return true; };
)")
                        .ran);
    }

    // The text of a script expression, run after the set-up above.
    std::string Eval(const std::string& expression) {
        const ScriptOutcome outcome = RunScript(expression);
        EXPECT_TRUE(outcome.ran) << expression << ": " << outcome.error;
        // null reads as "undefined" in text: told apart here.
        return outcome.ran && engine->lastResult.tag == TAG_NULL ? "null" : outcome.last;
    }
    std::string Quoted(const std::string& text) {
        Global("quoted") = Str(text);
        return "quoted";
    }
    // inet.getUrl(url, file) with the handler calls it made, as "result | code:text, ...".
    std::string GetUrl(const std::string& url, const std::string& file) {
        Global("url") = Str(url);
        Global("file") = Str(PathOf(file));
        return Eval("calls = []; inet.getUrl(url, file) + ' | ' + calls.join(', ')");
    }
};

// ---- the header queries against nginx ----

TEST_F(InetHttpTest, QueriesAnswerFromTheResponse) {
    struct Case {
        std::string expression;
        std::string expected;
    };
    const std::string bad = Http() + "/present.txt?q=\r\nX-Injected: 2";
    const std::vector<Case> cases{
        {"inet.getHttpFileStatus('" + Http() + "/present.txt')", "200"},
        {"inet.getHttpFileStatus('" + Http() + "/missing.txt')", "404"},
        {"inet.getHttpFileStatus('" + Http() + "/redirect')", "200"},  // WinInet follows it
        {"inet.getHttpFileStatus('" + Ftp() + "/big.bin')", "-1"},     // http and https only
        {"inet.getHttpFileStatus('http://127.0.0.1:1/')", "-1"},       // nothing listens
        {"inet.getHttpFileStatus('not a url')", "-1"},
        {"inet.getHttpFileStatus(" + Quoted(bad) + ")", "-1"},
        {"inet.getHttpFileSize('" + Http() + "/present.txt')", "8"},
        {"inet.getHttpFileSize('" + Http() + "/big.bin')", "1048576"},
        {"inet.getHttpFileSize('" + Ftp() + "/big.bin')", "-1"},
        {"inet.getHttpFileSize()", "-1"},
        {"inet.getHttpFileHeader('" + Http() + "/long-header', 'X-Long-Value').length", "300"},
        {"inet.getHttpFileHeader('" + Http() + "/long-header', 'X-Long-Value').substring(290)", "0123456789"},
        {"inet.getHttpFileHeader('" + Http() + "/present.txt', 'cOnTeNt-TyPe')", "text/plain"},
        {"inet.getHttpFileHeader('" + Http() + "/present.txt', 'X-Not-There')", "null"},
        {"inet.getHttpFileHeader('" + Http() + "/present.txt', '')", "null"},
        {"inet.getHttpFileHeader('" + Ftp() + "/big.bin', 'Content-Type')", "null"},
        {"inet.getHttpFileLastModifiedTime('" + Http() + "/missing.txt')", "0"},
        {"inet.getHttpFileLastModifiedTime('" + Ftp() + "/big.bin')", "0"},
        {"calls.length", "0"},  // the queries call no handler
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

// The stamp is 2021-03-04 05:06:07 UTC in any zone (the test runs once more under TZ=Asia/Tokyo).
TEST_F(InetHttpTest, LastModifiedIsTheInstantTheServerSent) {
    if (const char* bias = std::getenv("LUMOX_EXPECT_BIAS")) {
        TIME_ZONE_INFORMATION zone;
        GetTimeZoneInformation(&zone);
        ASSERT_EQ(zone.Bias, std::atol(bias)) << "the process does not run in the zone asked for";
    }
    Global("u") = Str(Http() + "/stamped.txt");
    const ScriptOutcome outcome = RunScript("inet.getHttpFileLastModifiedTime(u)");
    ASSERT_TRUE(outcome.ran) << outcome.error;
    ASSERT_EQ(engine->lastResult.tag, TAG_DOUBLE);
    EXPECT_EQ(engine->lastResult.as.real, 1614834367000.0);
}

// ---- getUrl ----

TEST_F(InetHttpTest, GetUrlWritesTheFileInBlocksWithProgress) {
    Global("url") = Str(Http() + "/big.bin");
    Global("file") = Str(PathOf("big.bin"));
    EXPECT_EQ(Eval(R"(
steps = 0; wrong = "";
inet.onGetUrl = function(code, text) {
    steps++;
    if (code != 1 || text != String(512 * steps)) wrong += code + ":" + text + " ";
    return 1;  // any true value goes on
};
inet.getUrl(url, file) + " " + steps + " [" + wrong + "]")"),
              "true 2048 []");
    EXPECT_EQ(ReadFile(PathOf("big.bin")), BigBytes());
}

TEST_F(InetHttpTest, GetUrlWithoutAHandlerGoesOn) {
    Global("url") = Str(Http() + "/present.txt");
    Global("file") = Str(PathOf("p.txt"));
    EXPECT_EQ(Eval("other = new Inet(); other.onGetUrl = 5; typeof other.onGetUrl + ' ' + other.getUrl(url, file)"),
              "undefined true");
    EXPECT_EQ(ReadFile(PathOf("p.txt")), "present\n");
    EXPECT_EQ(Eval("other.getUrl(url, file)"), "true");
    Global("url") = Str(Http() + "/big.bin");
    EXPECT_EQ(Eval("other.getUrl(url, file)"), "true");
}

TEST_F(InetHttpTest, AHandlerThatAnswersFalseStopsAfterItsBlock) {
    Global("url") = Str(Http() + "/big.bin");
    Global("file") = Str(PathOf("stopped.bin"));
    EXPECT_EQ(Eval("n = 0; inet.onGetUrl = function(code, text) { n++; return false; }; inet.getUrl(url, file) + ' ' + n"),
              "false 1");
    EXPECT_EQ(ReadFile(PathOf("stopped.bin")), BigBytes().substr(0, 512));
}

TEST_F(InetHttpTest, FailuresReportAndLeaveTheLocalFileAlone) {
    struct Case {
        std::string url;
        std::string expected;  // the start of "result | calls"
    };
    const std::vector<Case> cases{
        {Http() + "/missing.txt", "false | 0:The server answered with status 404."},
        {"http://127.0.0.1:1/x", "false | 0:"},                      // refused: WinInet's text
        {Http() + "/x?q=\r\nX-Injected: 2", "false | 0:The URL holds a control character."},
        {"https://localhost:" + Port("HTTPS_SELF_SIGNED") + "/present.txt", "false | 0:"},
        {"https://127.0.0.1:" + Port("HTTPS") + "/present.txt", "false | 0:"},  // not the name in it
    };
    for (const Case& c : cases) {
        std::ofstream(PathOf("keep.txt"), std::ios::binary) << "mine";
        const std::string got = GetUrl(c.url, "keep.txt");
        EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << c.url;
        EXPECT_GT(got.size(), std::string("false | 0:").size()) << c.url << ": no message";
        EXPECT_EQ(got.find(", "), std::string::npos) << c.url << ": more than one handler call: " << got;
        EXPECT_EQ(ReadFile(PathOf("keep.txt")), "mine") << c.url;
    }
}

TEST_F(InetHttpTest, FtpUrlsDownloadByteEqual) {
    const std::string port = Port("FTP");
    for (const std::string& url : {"ftp://127.0.0.1:" + port + "/big.bin",
                                   "ftp://lumox:testpass@127.0.0.1:" + port + "/big.bin"}) {
        std::remove(PathOf("ftp.bin").c_str());
        Global("url") = Str(url);
        Global("file") = Str(PathOf("ftp.bin"));
        EXPECT_EQ(Eval("last = ''; inet.onGetUrl = function(c, t) { last = c + ':' + t; return true; };"
                       "inet.getUrl(url, file) + ' ' + last"),
                  "true 1:1048576")
            << url;
        EXPECT_TRUE(ReadFile(PathOf("ftp.bin")) == BigBytes()) << url;
    }
    // A missing remote file leaves no local file.
    RunScript("inet.onGetUrl = function(code, text) { calls[calls.length] = code + ':' + text; return true; };");
    EXPECT_EQ(GetUrl(Ftp() + "/missing.bin", "none.bin").substr(0, 10), "false | 0:");
    EXPECT_FALSE(std::ifstream(PathOf("none.bin")).good());
}

// ---- HTTPS with the test CA ----

TEST_F(InetHttpTest, HttpsAgainstATrustedCertificate) {
    ASSERT_TRUE(caTrusted) << "the test CA could not be added to the prefix's Root store";
    EXPECT_EQ(Eval("inet.getHttpFileStatus('" + Https() + "/present.txt')"), "200");
    EXPECT_EQ(Eval("inet.getHttpFileSize('" + Https() + "/big.bin')"), "1048576");
    EXPECT_EQ(Eval("inet.getHttpFileHeader('" + Https() + "/long-header', 'x-long-value').length"), "300");
    EXPECT_EQ(GetUrl(Https() + "/big.bin", "tls.bin").substr(0, 7), "true | ");
    EXPECT_TRUE(ReadFile(PathOf("tls.bin")) == BigBytes());
    // Certificate errors are never ignored: self-signed, and the address instead of the name.
    EXPECT_EQ(Eval("inet.getHttpFileStatus('https://localhost:" + Port("HTTPS_SELF_SIGNED") + "/present.txt')"), "-1");
    EXPECT_EQ(Eval("inet.getHttpFileSize('https://127.0.0.1:" + Port("HTTPS") + "/present.txt')"), "-1");
    EXPECT_EQ(Eval("inet.getHttpFileHeader('https://127.0.0.1:" + Port("HTTPS") + "/present.txt', 'Server')"), "null");
}

// ---- malformed and silent servers (the scripted responder) ----

constexpr std::string_view kReadRequest = R"({"read_until": "\r\n\r\n"})";

std::string Respond(const std::string& head, const std::string& extra = "") {
    std::string json = "[" + std::string(kReadRequest) + R"(, {"send": ")";
    for (const char ch : head) {
        if (ch == '\r') json += "\\r";
        else if (ch == '\n') json += "\\n";
        else json += ch;
    }
    return json + "\"}" + extra + R"(, {"close": "graceful"}])";
}

TEST_F(InetHttpTest, ABodyCutShortIsAFailure) {
    SetTranscript(Respond("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n",
                          R"(, {"send_repeat": "x", "count": 5000})"));
    Global("url") = Str(Responder() + "/short");
    Global("file") = Str(PathOf("short.bin"));
    EXPECT_EQ(Eval("last = ''; inet.onGetUrl = function(c, t) { last = c + ':' + t; return true; };"
                   "inet.getUrl(url, file) + ' ' + last"),
              "false 1:5000");
    EXPECT_EQ(ReadFile(PathOf("short.bin")), std::string(5000, 'x'));
}

TEST_F(InetHttpTest, MalformedResponsesGiveNumbersOrFailures) {
    struct Case {
        std::string transcript;
        std::string expression;
        std::string expected;
    };
    const std::string url = "'" + Responder() + "/m'";
    const std::string header300(300, 'h');
    const std::vector<Case> cases{
        {Respond("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n"), "inet.getHttpFileSize(" + url + ")",
         "99999999999"},
        {Respond("HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n"), "inet.getHttpFileSize(" + url + ")", "-1"},
        {Respond("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"),
         "inet.getHttpFileSize(" + url + ")", "-1"},
        {Respond("HTTP/1.1 200 OK\r\nX-Big: " + header300 + "\r\nContent-Length: 0\r\n\r\n"),
         "inet.getHttpFileHeader(" + url + ", 'x-big') == '" + header300 + "'", "true"},
        // Wine keeps about 4 KB of a header line: what it kept comes back, sized from that.
        {"[" + std::string(kReadRequest) +
             R"(, {"send": "HTTP/1.1 200 OK\r\nX-Huge: "}, {"send_repeat": "y", "count": 1048576},)"
             R"( {"send": "\r\nContent-Length: 0\r\n\r\n"}, {"close": "graceful"}])",
         "h = inet.getHttpFileHeader(" + url + ", 'X-Huge');"
         "(h.length > 1000 && h.length <= 1048576) + ' ' + (h.replace(/y/g, '') == '')",
         "true true"},
        {Respond("HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n"), "inet.getHttpFileStatus(" + url + ")", "-1"},
        {Respond("HTTP/1.1 2"), "inet.getHttpFileStatus(" + url + ")", "-1"},
        {Respond(""), "inet.getHttpFileStatus(" + url + ")", "-1"},
    };
    for (const Case& c : cases) {
        SetTranscript(c.transcript);
        EXPECT_EQ(Eval(c.expression), c.expected) << c.transcript;
    }
    SetTranscript(Respond("HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n"));
    EXPECT_EQ(GetUrl(Responder() + "/m", "m.bin").substr(0, 10), "false | 0:");
    EXPECT_FALSE(std::ifstream(PathOf("m.bin")).good());
}

TEST_F(InetHttpTest, SilentServersEndInTheTimeOut) {
    SetTranscript(R"([{"pause": 20}])");
    struct Case {
        std::string expression;
        std::string expected;
    };
    const std::string ftpUrl = "ftp://127.0.0.1:" + Port("RESPONDER") + "/x.bin";
    const std::vector<Case> cases{
        {"inet.getHttpFileStatus('" + Responder() + "/silent')", "-1"},
        {"calls = []; inet.getUrl('" + Responder() + "/silent', workFolder + 's.bin') + ' ' + calls.length", "false 1"},
        {"calls = []; inet.getUrl('" + ftpUrl + "', workFolder + 's.bin') + ' ' + calls[0]",
         "false 0:The FTP server did not greet within 2 s."},
    };
    for (const Case& c : cases) {
        const DWORD start = GetTickCount();
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
        const DWORD spent = GetTickCount() - start;
        EXPECT_GE(spent, kTestTimeoutMs - 100) << c.expression;
        EXPECT_LT(spent, 4 * kTestTimeoutMs) << c.expression;
    }
    EXPECT_FALSE(std::ifstream(PathOf("s.bin")).good());
}

TEST_F(InetHttpTest, AUrlWithCrLfNeverReachesTheServer) {
    SetTranscript(Respond("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    const int before = ResponderConnections();
    const std::string every = "inet.getHttpFileStatus(u) + ' ' + inet.getHttpFileSize(u) + ' ' + "
                              "(inet.getHttpFileHeader(u, 'Content-Length') === null) + ' ' + inet.getHttpFileLastModifiedTime(u)";
    for (const std::string& tail : {std::string("/?q=\r\nX-Injected: 2"), std::string("/a\tb"), std::string("/\x7f")}) {
        Global("u") = Str(Responder() + tail);
        EXPECT_EQ(Eval(every), "-1 -1 true 0") << tail;
        EXPECT_EQ(Eval("calls = []; inet.getUrl(u, workFolder + 'i.bin') + ' ' + calls.length"), "false 1") << tail;
    }
    // Escaped, the same bytes are refused once the queries decode the URL; getUrl sends the
    // URL escaped, which is harmless.
    Global("u") = Str(Responder() + "/?q=%0D%0AX-Injected:%202");
    EXPECT_EQ(Eval(every), "-1 -1 true 0");
    EXPECT_EQ(Eval("calls = []; inet.getUrl(u, workFolder + 'i.bin') + ' ' + calls.length"), "true 0");
    Sleep(200);
    const int after = ResponderConnections();
    EXPECT_EQ(after - before, 1) << "only getUrl of the escaped URL should have connected";
    for (int k = before; k < after; ++k)
        EXPECT_EQ(ResponderReceived(k).find("\r\nX-Injected"), std::string::npos) << ResponderReceived(k);
}

} // namespace
} // namespace lumox::testing
