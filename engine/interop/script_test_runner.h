// Test support for the interop classes: script text compiled and run in a fresh context that
// holds the built-in and interop classes (and what `more` adds: a host family's classes, for the
// tests of a family that works with structures and DLL calls), checked by what it traces.
#pragma once

#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/interop/interop_classes.h"
#include "engine/registry/class_registry.h"
#include "engine/testing/joined_trace.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox::testing {

// The trace output of a script, or "run failed: <error buffer>" after its lines.
using RegistryFiller = void (*)(ClassRegistry& registry);

inline std::string RunInteropScript(const std::string& script, RegistryFiller more = nullptr) {
    compiler::InstallCompiler();
    ClassRegistry registry;
    FillCorelibEntries(registry);
    RegisterInteropClasses(registry);
    if (more != nullptr) more(registry);
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* context = CreateContext(&options);
    if (context == nullptr) return "no context";
    JoinedTrace sink;
    context->engine->traceSink = &sink;
    const int ran = RunText(*context, script.c_str());
    std::string output = sink.lines;
    if (ran != 1) {
        if (!output.empty()) output.append("\n");
        output.append("run failed: ").append(context->engine->errorBuffer);
    }
    context->engine->traceSink = nullptr;
    DestroyContext(context);
    return output;
}

struct ScriptCase {
    std::string script;
    std::string trace;
};

template <std::size_t N>
void ExpectTraces(const ScriptCase (&cases)[N], RegistryFiller more = nullptr) {
    for (const ScriptCase& c : cases) EXPECT_EQ(RunInteropScript(c.script, more), c.trace) << c.script;
}

} // namespace lumox::testing
