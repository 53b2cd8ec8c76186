// The fixture of Inet tests under Wine, inside the session's private network namespace:
// HostClassTest with Winsock started, the Inet settings restored after each test, and the host
// that isInetConnected() pings without an argument replaced by 127.0.0.1, so that no test ever
// reaches another host. Scripts get `inet`, a new Inet, and `lines`, what onPinging was given
// ("code|time|text" each).
#pragma once

#include "hostlib/net/inet/inet_settings.h"
#include "hostlib/net/winsock_session.h"
#include "hostlib/testing/host_class_test.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace lumox::testing {

class InetTest : public HostClassTest {
protected:
    static void SetUpTestSuite() { winsock = std::make_unique<WinsockSession>(); }
    static void TearDownTestSuite() { winsock.reset(); }

    void SetUp() override {
        saved = CurrentInetSettings();
        CurrentInetSettings().defaultHost = "127.0.0.1";
        HostClassTest::SetUp();
        ASSERT_TRUE(RunScript(R"(
inet = new Inet(); lines = [];
inet.onPinging = function(code, time, text) { lines[lines.length] = code + "|" + time + "|" + text; };
)").ran);
    }
    void TearDown() override {
        HostClassTest::TearDown();
        CurrentInetSettings() = saved;
    }

    // Runs the script and gives its last value as text, with the time it took.
    std::string Timed(std::string_view script, DWORD& ms) {
        const auto start = std::chrono::steady_clock::now();
        const ScriptOutcome outcome = RunScript(script);
        ms = static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        EXPECT_TRUE(outcome.ran) << outcome.error;
        return outcome.last;
    }
    std::string Last(std::string_view script) {
        const ScriptOutcome outcome = RunScript(script);
        EXPECT_TRUE(outcome.ran) << outcome.error;
        return outcome.last;
    }
    std::string Lines() { return Last("lines.join(\"\\n\")"); }

    InetSettings saved;
    static inline std::unique_ptr<WinsockSession> winsock;
};

// A file of the test's work folder (the peer wrapper's LUMOX_NET_WORK_WIN).
inline std::string ReadNetWorkFile(const std::string& name) {
    const char* work = std::getenv("LUMOX_NET_WORK_WIN");
    std::ifstream in(std::string(work ? work : ".") + "\\" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
inline void WriteNetWorkFile(const std::string& name, const std::string& text) {
    const char* work = std::getenv("LUMOX_NET_WORK_WIN");
    std::ofstream(std::string(work ? work : ".") + "\\" + name, std::ios::binary) << text;
}

} // namespace lumox::testing
