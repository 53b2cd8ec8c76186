// The player host as host classes see it: nothing without one and handlers called directly; with
// the test host installed, its frame, control and folder, and handlers run through it. In both
// cases a handler's runtime error goes to the engine's trace sink.
#include "hostlib/player/test_player_host.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/core/runtime_error.h"
#include "engine/symbols/symbol_table.h"
#include "engine/testing/test_engine.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace lumox::testing {
namespace {

class PlayerHostTest : public EngineTest {
protected:
    void TearDown() override {
        InstallPlayerHost(nullptr);
        EngineTest::TearDown();
    }

    // A handler call as host classes make one: the global function `name` with no arguments.
    PlayerEvent callGlobal(const char* name) {
        return [this, name] {
            const Value cells[1] = {Value::Integer(0)};
            return CallByName(*engine, name, 1, cells);
        };
    }
};

TEST_F(PlayerHostTest, HandlersRunAndTheirErrorsAreTracedWithOrWithoutAHost) {
    struct Case {
        const char* handler;
        EventOutcome outcome;
        int calls;
        const char* traced;  // "" for nothing
    } cases[] = {
        {"handler", EventOutcome::Ran, 1, ""},
        {"failing", EventOutcome::Failed, 1, "Runtime error: the handler failed"},
        {"noSuchHandler", EventOutcome::Failed, 0, "Warning: call a undefined function"},
    };
    // Native globals that count their calls stand in for the script's handlers; `failing` raises.
    auto bind = [this](const char* name, NativeCall call) {
        NativeClass* cls = NewClass(*engine);
        cls->call = call;
        WrapInstance(*engine, Global(name), cls, nullptr);
    };
    bind("handler", [](Engine& engine, NativeClass*, void*, Value& result, Value*) {
        ++engine.globals.cells[Intern(engine, "calls")].as.integer;
        result = Value::Undefined();
    });
    bind("failing", [](Engine& engine, NativeClass*, void*, Value&, Value*) {
        ++engine.globals.cells[Intern(engine, "calls")].as.integer;
        RaiseError(engine, "the handler failed");
    });

    TestPlayerHost host;
    for (const bool installed : {false, true}) {
        InstallPlayerHost(installed ? &host : nullptr);
        EXPECT_EQ(CurrentPlayerHost(), installed ? &host : nullptr);
        for (const Case& c : cases) {
            sink.texts.clear();
            Global("calls") = Value::Integer(0);
            EXPECT_EQ(RunPlayerEvent(*engine, callGlobal(c.handler)), c.outcome) << c.handler << installed;
            EXPECT_EQ(Global("calls").as.integer, c.calls) << c.handler;
            const std::vector<std::string> traced = *c.traced ? std::vector<std::string>{c.traced} : std::vector<std::string>{};
            EXPECT_EQ(sink.texts, traced) << c.handler << installed;
        }
    }
    // Only the installed host's runs went through it.
    EXPECT_EQ(host.eventsRun(), 3);
}

TEST_F(PlayerHostTest, TheTestHostHasAFrameWithTheControlAsItsViewAndAFolderThatGoesWithIt) {
    std::string folder;
    {
        TestPlayerHost host;
        ASSERT_TRUE(host.ready());
        InstallPlayerHost(&host);
        PlayerHost& current = *CurrentPlayerHost();
        HWND frame = current.mainFrame().handle();
        HWND view = current.control().handle();
        EXPECT_TRUE(IsWindow(frame));
        EXPECT_FALSE(IsWindowVisible(frame));
        EXPECT_EQ(GetParent(view), frame);
        RECT client{}, control{};
        GetClientRect(frame, &client);
        GetClientRect(view, &control);
        EXPECT_EQ(control.right, client.right);
        EXPECT_EQ(control.bottom, client.bottom);
        EXPECT_TRUE(current.controlFile().empty());
        folder = current.temporaryFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '\\');
        EXPECT_NE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
        HANDLE left = CreateFileA((folder + "left.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(left, INVALID_HANDLE_VALUE);
        CloseHandle(left);
    }
    // The host removed itself and its folder.
    EXPECT_EQ(CurrentPlayerHost(), nullptr);
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace lumox::testing
