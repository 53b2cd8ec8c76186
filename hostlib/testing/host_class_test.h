// Test support for host classes: a script context holding every class of the build's one class
// list (a test may change entries of `registry` before SetUp), a fresh empty working folder that
// is removed afterwards, script text run as a module is (RunScript: its last value and its
// trace), and calls that go through the engine's own dispatch (CallMethod, ConstructByName, the
// property paths), as a script's would. Values a test keeps between calls live in globals, which
// the collector sees.
#pragma once

#include "engine/binding/native_handle.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/context/engine_calls.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/properties/property_access.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "engine/testing/test_engine.h"
#include "hostlib/host_classes.h"
#ifdef _WIN32
#include "hostlib/player/test_player_host.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace lumox::testing {

// What a script run gave: whether it ran to its end, its last value as text (ToString), every
// traced line joined with "\n", and the engine's error text when it did not.
struct ScriptOutcome {
    bool ran = false;
    std::string last;
    std::string trace;
    std::string error;
};

class HostClassTest : public ::testing::Test {
protected:
    HostClassTest() { FillHostClassEntries(registry); }

    void SetUp() override {
        compiler::InstallCompiler();
        ContextOptions options;
        options.registry = &registry;
        context = CreateContext(&options);
        ASSERT_NE(context, nullptr);
        engine = context->engine;
        engine->traceSink = &sink;
        // A name of its own, so that test runs of several build trees never share a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("lumox-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(std::random_device{}()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        DestroyContext(context);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Runs script text in this test's context; `folder` is the script's own (passed as the
    // global `workFolder`, ending with the separator).
    ScriptOutcome RunScript(std::string_view text) {
        Global("workFolder") = Str((folder / "").string());
        const std::size_t traced = sink.texts.size();
        ScriptOutcome outcome;
        outcome.ran = RunTextN(*context, text.data(), text.size()) == 1;
        for (std::size_t i = traced; i < sink.texts.size(); ++i) {
            if (i > traced) outcome.trace += "\n";
            outcome.trace += sink.texts[i];
        }
        if (outcome.ran) outcome.last = Text(ToString(*engine, engine->lastResult));
        else outcome.error = engine->errorBuffer;
        return outcome;
    }

    Value Str(std::string_view ansi) { return StringFromAnsi(*engine, ansi); }
    static std::string Text(const Value& v) { return StringToAnsi(v); }
    Value& Global(std::string_view name) { return engine->globals.cells[Intern(*engine, name)]; }
    std::string PathOf(std::string_view name) const { return (folder / name).string(); }

    // target.method(args...): the result, or a failed expectation when the call did not run.
    Value Call(const Value& target, std::string_view method, std::initializer_list<Value> args = {}) {
        std::vector<Value> cells{Value::Integer(0)};
        cells.insert(cells.end(), args.begin(), args.end());
        EXPECT_EQ(CallMethod(*engine, target, method, static_cast<std::uint32_t>(cells.size()), cells.data()), 1)
            << engine->errorBuffer;
        return engine->lastResult;
    }
    Value Call(std::string_view global, std::string_view method, std::initializer_list<Value> args = {}) {
        return Call(Global(global), method, args);
    }
    // new ClassName(args...)
    Value Construct(std::string_view className, std::initializer_list<Value> args = {}) {
        std::vector<Value> cells{Value::Integer(0)};
        cells.insert(cells.end(), args.begin(), args.end());
        EXPECT_EQ(ConstructByName(*engine, className, static_cast<std::uint32_t>(cells.size()), cells.data()), 1)
            << engine->errorBuffer;
        return engine->lastResult;
    }
    Value Get(const Value& target, std::string_view property) {
        Value out;
        GetProperty(*engine, target, Intern(*engine, property), out);
        return out;
    }
    void Set(const Value& target, std::string_view property, const Value& x) {
        SetProperty(*engine, target, Intern(*engine, property), x);
    }

    ClassRegistry registry;
    ScriptContext* context = nullptr;
    Engine* engine = nullptr;
    RecordingSink sink;
    std::filesystem::path folder;
};

#ifdef _WIN32
// The same with a test player host installed for the whole test: a hidden frame with the
// stand-in control as its view and a temporary folder, for classes that reach the player
// (their windows' owner, the control, handlers run through RunPlayerEvent).
class PlayerHostClassTest : public HostClassTest {
protected:
    void SetUp() override {
        host = std::make_unique<TestPlayerHost>();
        ASSERT_TRUE(host->ready());
        InstallPlayerHost(host.get());
        HostClassTest::SetUp();
    }
    void TearDown() override {
        HostClassTest::TearDown();
        host.reset();  // uninstalls itself
    }

    std::unique_ptr<TestPlayerHost> host;
};
#endif

} // namespace lumox::testing
