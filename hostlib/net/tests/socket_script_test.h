// The fixture of event-driven socket scripts: HostClassTest (or PlayerHostClassTest) with Winsock
// started, script text run and then the thread's messages pumped until the script sets the global
// `done` or a deadline passes. Scripts get `responderPort` (the scripted responder of the test
// bed, tests/net/responder.py) and `Hooks.collect()`, a full collection from inside a handler.
#pragma once

#include "engine/binding/class_binding.h"
#include "engine/heap/heap.h"
#include "hostlib/net/winsock_session.h"
#include "hostlib/testing/host_class_test.h"

#include <winsock2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace lumox::testing {

inline void CollectNow(MethodCall& c) { Collect(c.engine); }
inline constexpr std::array kHookMembers{Method("collect", CollectNow, Receiver::ClassObject)};
inline constexpr ClassDefinition kHooks{
    .name = "Hooks", .text = "[object Hooks]", .members = kHookMembers, .use = ClassObjectUse::Singleton};

// The files of the test's work folder (the peer wrapper's LUMOX_NET_WORK_WIN).
inline std::string WorkPath(const std::string& name) {
    const char* work = std::getenv("LUMOX_NET_WORK_WIN");
    return std::string(work ? work : ".") + "\\" + name;
}
inline std::string ReadWorkFile(const std::string& name) {
    std::ifstream in(WorkPath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
// How many connections the responder has had (its conn-K files, K counting from 0); a test's own
// connections are the ones after that.
inline int ResponderConnections() {
    int n = 0;
    while (std::ifstream(WorkPath("responder\\conn-" + std::to_string(n) + ".log"))) ++n;
    return n;
}
inline std::string ResponderLog(int connection) {
    return ReadWorkFile("responder\\conn-" + std::to_string(connection) + ".log");
}
inline std::string ResponderReceived(int connection) {
    return ReadWorkFile("responder\\conn-" + std::to_string(connection) + ".bin");
}

// The responder's transcript for the connections that come next (a JSON list of steps).
inline void SetTranscript(const std::string& json) {
    std::ofstream(WorkPath("responder\\transcript.json"), std::ios::binary) << json;
}

// Dispatches the thread's messages until `done` holds or `ms` milliseconds have passed.
template <typename Done>
bool PumpMessagesUntil(Done&& done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return false;
        // Short waits: `done` may also turn on without a message (a peer's file).
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(ms - elapsed, 20), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return true;
}

template <typename Base>
class SocketScriptFixture : public Base {
protected:
    static void SetUpTestSuite() { winsock = std::make_unique<WinsockSession>(); }
    static void TearDownTestSuite() { winsock.reset(); }
    static inline std::unique_ptr<WinsockSession> winsock;

    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        BindClass(*this->engine, kHooks);
        const char* port = std::getenv("LUMOX_PEER_RESPONDER_PORT");
        this->Global("responderPort") = Value::Integer(port ? std::atoi(port) : 0);
    }

    bool Done() {
        const Value& done = this->Global("done");
        return done.tag == TAG_BOOLEAN && done.as.boolean;
    }

    // Runs the script, then its events until it sets `done`; false (with the error buffer and
    // the trace reported) when it fails or the deadline passes.
    bool RunEvents(std::string_view script, DWORD ms = 10000) {
        const ScriptOutcome outcome = this->RunScript(script);
        if (!outcome.ran) {
            ADD_FAILURE() << "the script failed: " << outcome.error << "\ntrace:\n" << outcome.trace;
            return false;
        }
        if (!PumpMessagesUntil([&] { return Done(); }, ms)) {
            ADD_FAILURE() << "the script did not set done within " << ms << " ms; error buffer: "
                          << this->engine->errorBuffer << "\ntrace:\n" << Trace();
            return false;
        }
        return true;
    }
    // Pumps messages for a while (events that must not come).
    void PumpFor(DWORD ms) { PumpMessagesUntil([] { return false; }, ms); }

    // Every traced line so far, joined with "\n".
    std::string Trace() const {
        std::string all;
        for (const auto& line : this->sink.texts) all += (all.empty() ? "" : "\n") + line;
        return all;
    }
};

using SocketScriptTest = SocketScriptFixture<HostClassTest>;
using PlayerSocketScriptTest = SocketScriptFixture<PlayerHostClassTest>;

} // namespace lumox::testing
