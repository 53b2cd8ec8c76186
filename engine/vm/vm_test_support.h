// Test support for the virtual machine: a context with no classes registered and a recording
// trace sink; programs are written with CodeBuilder.
#pragma once

#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/module/code_builder.h"
#include "engine/registry/class_registry.h"
#include "engine/testing/test_engine.h"

#include <gtest/gtest.h>

namespace lumox::testing {

class VmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContextOptions options;
        // An empty registry, so a test sees only the classes it binds itself.
        options.registry = &noClasses;
        context = CreateContext(&options);
        ASSERT_NE(context, nullptr);
        engine = context->engine;
        // Set after creation, so the sink records what the test does. It is a member and outlives
        // the context, which TearDown destroys first.
        engine->traceSink = &sink;
    }
    void TearDown() override { DestroyContext(context); }

    int Run(CodeBuilder& builder) {
        // Keeps the module's bytes alive until the run has returned.
        const std::vector<std::uint8_t> bytes = builder.build();
        return RunModuleBytes(*context, bytes.data(), bytes.size());
    }
    int RunBytes(const std::vector<std::uint8_t>& bytes) { return RunModuleBytes(*context, bytes.data(), bytes.size()); }
    // A reference to the engine's own cell; the next run or call changes what it shows, so copy it
    // to keep it.
    const Value& Result() const { return engine->lastResult; }
    std::string Error() const { return engine->errorBuffer; }
    // Returns the cell itself, so tests can set globals as well as read them.
    Value& Global(std::string_view name) { return engine->globals.cells[Intern(*engine, name)]; }

    ClassRegistry noClasses;
    ScriptContext* context = nullptr;
    Engine* engine = nullptr;
    RecordingSink sink;
};

} // namespace lumox::testing
