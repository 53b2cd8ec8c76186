// FTP sessions under Wine, inside the test session's private network namespace, against
// pyftpdlib (its log read back) and the scripted responder on loopback.
#include "hostlib/net/ftp_session_class.h"
#include "hostlib/net/inet_timeout.h"
#include "hostlib/net/tests/socket_script_test.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumox::testing {
namespace {

constexpr DWORD kTestTimeoutMs = 2000;

std::string Port(const char* kind) {
    const char* port = std::getenv((std::string("LUMOX_PEER_") + kind + "_PORT").c_str());
    return port != nullptr ? port : "0";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 1000) % 256);
    return bytes;
}

// The peer's folder served over FTP, and its log.
std::string ServedPath(const std::string& name) { return WorkPath("ftp\\root\\" + name); }
std::string FtpLog() { return ReadWorkFile("ftp\\ftp.log"); }

class FtpSessionTest : public HostClassTest {
protected:
    static void SetUpTestSuite() { SetInetTimeoutForTesting(kTestTimeoutMs); }
    static void TearDownTestSuite() { SetInetTimeoutForTesting(0); }

    void SetUp() override {
        HostClassTest::SetUp();
        if (HasFatalFailure()) return;
        Global("port") = Value::Integer(std::atoi(Port("FTP").c_str()));
        ASSERT_TRUE(RunScript("inet = new Inet();").ran);
    }

    std::string Eval(const std::string& script) {
        const ScriptOutcome outcome = RunScript(script);
        EXPECT_TRUE(outcome.ran) << script << ": " << outcome.error;
        return outcome.ran && engine->lastResult.tag == TAG_NULL ? "null" : outcome.last;
    }
    // A connected session of the user with every permission in the global `ftp`.
    void ConnectUser(bool passive) {
        Global("passive") = Value::Boolean(passive);
        ASSERT_EQ(Eval("ftp = inet.openFtp('127.0.0.1', port, 'lumox', 'testpass', passive); '' + ftp.connect()"),
                  "true");
    }
};

// ---- openFtp's arguments, over sessions that never connect ----

TEST_F(FtpSessionTest, OpenFtpReadsItsArgumentsInOrder) {
    struct Case {
        std::string arguments;
        FtpTarget expected;
    };
    const std::vector<Case> cases{
        {"'ftp.example'", {"ftp.example", 21, "", "", false, "", "", ""}},
        {"'ftp://ftp.example'", {"ftp.example", 21, "", "", false, "", "", ""}},
        {"'x:\\\\\\\\ftp.example'", {"ftp.example", 21, "", "", false, "", "", ""}},
        {"'h', 2121", {"h", 2121, "", "", false, "", "", ""}},
        {"'h', 2121, 'u', 'p'", {"h", 2121, "u", "p", false, "", "", ""}},
        {"'h', 2121, 'u', 'p', 1", {"h", 2121, "u", "p", true, "", "", ""}},
        {"'h', 2121, 'u'", {"h", 2121, "", "", false, "", "", ""}},              // user without password
        {"'h', 'u', 'p'", {"h", 21, "", "", false, "", "", ""}},                 // credentials need the port
        {"'h', 2121, 'u', 'p', true, 'proxy:8080'", {"h", 2121, "u", "p", true, "proxy:8080", "", ""}},
        {"'h', 2121, 'u', 'p', false, 'proxy:8080', 'pu', 'pp'", {"h", 2121, "u", "p", false, "proxy:8080", "pu", "pp"}},
        {"'h', 2121, 'u', 'p', false, 'DIRECT', 'pu'", {"h", 2121, "u", "p", false, "DIRECT", "", ""}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RunScript("s = inet.openFtp(" + c.arguments + ");").ran) << c.arguments;
        const FtpTarget* got = FtpTargetOf(Global("s"));
        ASSERT_NE(got, nullptr) << c.arguments;
        const FtpTarget& e = c.expected;
        EXPECT_EQ(got->server, e.server) << c.arguments;
        EXPECT_EQ(got->port, e.port) << c.arguments;
        EXPECT_EQ(got->user + "|" + got->password, e.user + "|" + e.password) << c.arguments;
        EXPECT_EQ(got->passive, e.passive) << c.arguments;
        EXPECT_EQ(got->proxy + "|" + got->proxyUser + "|" + got->proxyPassword,
                  e.proxy + "|" + e.proxyUser + "|" + e.proxyPassword)
            << c.arguments;
    }
    EXPECT_EQ(Eval("'' + inet.openFtp()"), "undefined");  // null: no server
}

TEST_F(FtpSessionTest, WithoutAConnectionEverythingFails) {
    EXPECT_EQ(Eval("s = inet.openFtp('ftp://localhost', port); l = s.list();"
                   "[String(s), l.files.length, l.folders.length, typeof s.currentDir, s.createDir('a'),"
                   " s.removeDir('a'), s.deleteFile('a'), s.rename('a', 'b'), s.getFileInfo('a') === null,"
                   " s.download('a', workFolder + 'a'), s.upload('a', workFolder + 'a')].join()"),
              "[object Inet.Ftp],0,0,undefined,false,false,false,false,true,false,false");
    EXPECT_EQ(Eval("s.onDownload = function(p) { return true; }; t1 = typeof s.onDownload;"
                   "s.onDownload = 3; t1 + ' ' + typeof s.onDownload"),
              "function undefined");
}

// ---- against pyftpdlib ----

TEST_F(FtpSessionTest, ConnectChecksTheLogin) {
    EXPECT_EQ(Eval("'' + inet.openFtp('127.0.0.1', port, 'lumox', 'wrong').connect()"), "false");
    EXPECT_EQ(Eval("'' + inet.openFtp('127.0.0.1', port).connect()"), "true");  // anonymous
    EXPECT_EQ(Eval("'' + inet.openFtp('ftp://127.0.0.1', port).connect()"), "true");
    EXPECT_EQ(Eval("'' + inet.openFtp('127.0.0.1', 1).connect()"), "false");  // nothing listens
}

class FtpRoundTrip : public FtpSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FtpRoundTrip, LeavesTheServerAsItWas) {
    const bool passive = GetParam();
    ConnectUser(passive);
    const std::string folder = passive ? "passive-dir" : "active-dir";
    const std::string data = Pattern(1 << 20);
    std::ofstream(PathOf("up.bin"), std::ios::binary) << data;
    Global("dir") = Str(folder);
    Global("up") = Str(PathOf("up.bin"));
    Global("down") = Str(PathOf("down.bin"));
    EXPECT_EQ(Eval(R"(
r = [];
r[r.length] = ftp.createDir(dir);
top = ftp.list();
r[r.length] = top.folders.join("/") + ";" + (top.files.join("/").indexOf("big.bin") >= 0);
ftp.currentDir = dir;
r[r.length] = ftp.currentDir;
ups = []; ftp.onUpload = function(p) { ups[ups.length] = p; return true; };
downs = []; ftp.onDownload = function(p) { downs[downs.length] = p; return true; };
r[r.length] = ftp.upload("data.bin", up);
r[r.length] = ftp.download("data.bin", down);
r[r.length] = ftp.getFileInfo("data.bin").size;
r[r.length] = ftp.rename("data.bin", "renamed.bin");
l = ftp.list();
r[r.length] = l.files.join("/") + ";" + l.folders.length;
r[r.length] = ftp.deleteFile("renamed.bin");
ftp.currentDir = "/";
r[r.length] = ftp.removeDir(dir);
r[r.length] = ftp.list().folders.length;
r.join())"),
              "true," + folder + ";true,/" + folder + ",true,true,1048576,true,renamed.bin;0,true,true,0");
    EXPECT_TRUE(ReadFile(PathOf("down.bin")) == data);
    // The percentages rise block by block to "100".
    EXPECT_EQ(Eval("ups.length + ' ' + ups[0] + ' ' + ups[ups.length - 1] + ' ' + downs.length + ' ' + downs[downs.length - 1]"),
              "2048 0 100 2048 100");
    EXPECT_EQ(Eval("ok = true; for (i = 1; i < downs.length; i++) if (Number(downs[i]) < Number(downs[i - 1])) ok = false; '' + ok"),
              "true");
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpRoundTrip, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(FtpSessionTest, FileInfoGivesSizeAndDate) {
    ConnectUser(true);
    // A file older than six months is listed with its day only; a new one to the minute.
    std::ofstream(ServedPath("old.txt"), std::ios::binary) << "old";
    std::ofstream(ServedPath("new.txt"), std::ios::binary) << std::string(5000, 'n');
    {
        HANDLE h = CreateFileA(ServedPath("old.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        SYSTEMTIME when{2021, 3, 4, 4, 5, 6, 7, 0};
        FILETIME stamp;
        SystemTimeToFileTime(&when, &stamp);
        SetFileTime(h, nullptr, nullptr, &stamp);
        CloseHandle(h);
    }
    EXPECT_EQ(Eval("o = ftp.getFileInfo('old.txt'); o.size + ' ' + Math.floor(o.modifiedDate / 86400000)"),
              "3 18690");  // 2021-03-04 is day 18690 of the epoch
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME nowTime;
    SystemTimeToFileTime(&now, &nowTime);
    const double nowValue =
        static_cast<double>(((static_cast<std::int64_t>(nowTime.dwHighDateTime) << 32 | nowTime.dwLowDateTime) -
                             116444736000000000LL) /
                            10000);
    ASSERT_TRUE(RunScript("n = ftp.getFileInfo('new.txt'); size = n.size; when = n.modifiedDate;").ran);
    EXPECT_EQ(Global("size").as.integer, 5000);
    ASSERT_EQ(Global("when").tag, TAG_DOUBLE);
    EXPECT_LT(std::abs(Global("when").as.real - nowValue), 2 * 60000.0) << "not the time of the upload";
    EXPECT_EQ(Eval("'' + ftp.getFileInfo('absent.txt')"), "undefined");
    std::remove(ServedPath("old.txt").c_str());
    std::remove(ServedPath("new.txt").c_str());
}

TEST_F(FtpSessionTest, AHandlerThatAnswersFalseStopsTheTransfer) {
    ConnectUser(true);
    const std::string data = Pattern(100000);
    std::ofstream(PathOf("up.bin"), std::ios::binary) << data;
    std::ofstream(ServedPath("stop.bin"), std::ios::binary) << data;
    Global("up") = Str(PathOf("up.bin"));
    Global("down") = Str(PathOf("down.bin"));
    EXPECT_EQ(Eval("n = 0; ftp.onDownload = function(p) { n++; return false; };"
                   "ftp.onUpload = function(p) { n++; return 0; };"
                   "ftp.download('stop.bin', down) + ' ' + ftp.upload('stopped-up.bin', up) + ' ' + n"),
              "false false 2");
    EXPECT_EQ(ReadFile(PathOf("down.bin")), data.substr(0, 512));
    EXPECT_EQ(ReadFile(ServedPath("stopped-up.bin")), data.substr(0, 512));
    // The session still works after a stop.
    EXPECT_EQ(Eval("ftp.onDownload = null; '' + ftp.download('stop.bin', down)"), "true");
    EXPECT_TRUE(ReadFile(PathOf("down.bin")) == data);
    std::remove(ServedPath("stop.bin").c_str());
    std::remove(ServedPath("stopped-up.bin").c_str());
}

TEST_F(FtpSessionTest, AMissingRemoteFileLeavesTheLocalSideAlone) {
    ConnectUser(true);
    std::ofstream(PathOf("keep.txt"), std::ios::binary) << "mine";
    Global("keep") = Str(PathOf("keep.txt"));
    Global("none") = Str(PathOf("none.txt"));
    EXPECT_EQ(Eval("ftp.download('absent.bin', keep) + ' ' + ftp.download('absent.bin', none) + ' ' +"
                   "ftp.upload('x.bin', workFolder + 'no-such-file')"),
              "false false false");
    EXPECT_EQ(ReadFile(PathOf("keep.txt")), "mine");
    EXPECT_FALSE(std::ifstream(PathOf("none.txt")).good());
}

TEST_F(FtpSessionTest, PathsWithLineBreaksNeverReachTheServer) {
    ConnectUser(true);
    std::ofstream(ServedPath("victim.txt"), std::ios::binary) << "victim";
    Global("evil") = Str("zz\r\nDELE victim.txt");
    Global("evil2") = Str("zz\nDELE victim.txt");
    EXPECT_EQ(Eval("[ftp.createDir(evil), ftp.removeDir(evil2), ftp.deleteFile(evil), ftp.rename(evil, 'a'),"
                   " ftp.rename('victim.txt', evil2), ftp.getFileInfo(evil) === null,"
                   " ftp.download(evil, workFolder + 'd'), ftp.upload(evil, workFolder + 'd')].join()"),
              "false,false,false,false,false,true,false,false");
    ASSERT_TRUE(RunScript("ftp.currentDir = evil; here = ftp.currentDir;").ran);
    EXPECT_EQ(Text(Global("here")), "/");
    EXPECT_EQ(Eval("'' + inet.openFtp('127.0.0.1', port, 'lumox', 'test\\r\\nDELE victim.txt').connect()"), "false");
    EXPECT_EQ(ReadFile(ServedPath("victim.txt")), "victim");
    // The log records every command with its reply: none named zz or deleted the victim.
    std::istringstream log(FtpLog());
    for (std::string line; std::getline(log, line);) {
        EXPECT_EQ(line.find("zz"), std::string::npos) << line;
        EXPECT_FALSE(line.find("DELE") != std::string::npos && line.find("victim") != std::string::npos) << line;
    }
    std::remove(ServedPath("victim.txt").c_str());
}

TEST_F(FtpSessionTest, ADownloadCutShortIsFalseAndKeepsWhatArrived) {
    ConnectUser(true);
    Global("down") = Str(PathOf("cut.bin"));
    // The peer lists cut.bin with 100,000 bytes and closes its data connection after 5,000.
    EXPECT_EQ(Eval("last = ''; ftp.onDownload = function(p) { last = p; return true; };"
                   "ftp.download('cut.bin', down) + ' ' + last"),
              "false 5");
    std::string expected(5000, '\0');
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>(i % 251);
    EXPECT_EQ(ReadFile(PathOf("cut.bin")), expected);
    // A download that succeeds replaces it.
    EXPECT_EQ(Eval("'' + ftp.download('big.bin', down)"), "true");
    EXPECT_EQ(ReadFile(PathOf("cut.bin")).size(), 1u << 20);
}

TEST_F(FtpSessionTest, AnUploadTheServerAbortsIsFalse) {
    ConnectUser(true);
    // The peer stores 5,000 bytes of an upload to cut-up.bin, then aborts it (426).
    for (const std::size_t size : {std::size_t{20000}, std::size_t{1} << 20}) {
        std::ofstream(PathOf("up.bin"), std::ios::binary) << Pattern(size);
        Global("up") = Str(PathOf("up.bin"));
        EXPECT_EQ(Eval("'' + ftp.upload('cut-up.bin', up)"), "false") << size;
        EXPECT_EQ(ReadFile(ServedPath("cut-up.bin")), Pattern(5000)) << size;
        // The session goes on.
        EXPECT_EQ(Eval("'' + ftp.deleteFile('cut-up.bin')"), "true") << size;
    }
}

// Runs handlers as the test host does, and answers the first one as ended, as a host does once
// a Lumox_Quit inside a handler ended the engine (here the engine stays, so that the script run
// around the member can return).
class QuittingHost : public PlayerHost {
public:
    explicit QuittingHost(TestPlayerHost& inner) : inner_(inner) {}
    framework::FrameWindow& mainFrame() override { return inner_.mainFrame(); }
    framework::CShockwaveFlash& control() override { return inner_.control(); }
    std::wstring controlFile() const override { return inner_.controlFile(); }
    std::string temporaryFolder() const override { return inner_.temporaryFolder(); }
    EventOutcome runEvent(Engine& engine, const PlayerEvent& call) override {
        ++eventsRun;
        const EventOutcome outcome = CallEventDirectly(engine, call);
        if (!quitAfterCall) return outcome;
        quitAfterCall = false;
        return EventOutcome::EngineEnded;
    }
    int eventsRun = 0;
    bool quitAfterCall = false;

private:
    TestPlayerHost& inner_;
};

class FtpPlayerTest : public PlayerHostClassTest {
protected:
    std::string Eval(const std::string& script) {
        const ScriptOutcome outcome = RunScript(script);
        EXPECT_TRUE(outcome.ran) << script << ": " << outcome.error;
        return outcome.last;
    }
};

TEST_F(FtpPlayerTest, AQuitInsideAHandlerEndsTheTransferCleanly) {
    QuittingHost quitting(*host);
    InstallPlayerHost(&quitting);
    Global("port") = Value::Integer(std::atoi(Port("FTP").c_str()));
    Global("down") = Str(PathOf("quit.bin"));
    ASSERT_TRUE(RunScript("ftp = new Inet().openFtp('127.0.0.1', port, 'lumox', 'testpass', true);"
                          "ok = ftp.connect(); ftp.onDownload = function(p) { return true; };")
                    .ran);
    ASSERT_EQ(Global("ok").tag, TAG_BOOLEAN);
    ASSERT_TRUE(Global("ok").as.boolean);
    quitting.quitAfterCall = true;
    // The transfer stops after the first block; its result stays the false it started with.
    ASSERT_TRUE(RunScript("r = ftp.download('big.bin', down);").ran);
    EXPECT_EQ(quitting.eventsRun, 1);
    EXPECT_EQ(ReadFile(PathOf("quit.bin")).size(), 512u);
    EXPECT_EQ(Global("r").tag, TAG_BOOLEAN);
    EXPECT_FALSE(Global("r").as.boolean);
    // The session is free again.
    EXPECT_EQ(Eval("'' + ftp.download('big.bin', down)"), "true");
    InstallPlayerHost(host.get());
}

// ---- silent servers (the scripted responder) ----

TEST_F(FtpSessionTest, AServerThatNeverGreetsEndsInTheTimeOut) {
    SetTranscript(R"([{"pause": 20}])");
    Global("rport") = Value::Integer(std::atoi(Port("RESPONDER").c_str()));
    const DWORD start = GetTickCount();
    EXPECT_EQ(Eval("'' + inet.openFtp('127.0.0.1', rport).connect()"), "false");
    const DWORD spent = GetTickCount() - start;
    EXPECT_GE(spent, kTestTimeoutMs - 100);
    EXPECT_LT(spent, 4 * kTestTimeoutMs);
}

} // namespace
} // namespace lumox::testing
