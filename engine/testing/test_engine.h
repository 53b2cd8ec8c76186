// Test support: an engine that lives for one test and a trace sink that keeps every text.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/strings/string_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumox::testing {

class RecordingSink : public TraceSink {
public:
    void write(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = NewEngine();
        ASSERT_NE(engine, nullptr);
        engine->traceSink = &sink;
    }
    void TearDown() override { DestroyEngine(engine); }

    Engine& e() { return *engine; }
    Value Str(std::string_view ansi) { return StringFromAnsi(*engine, ansi); }
    static std::string Text(const Value& v) { return StringToAnsi(v); }
    // prefix followed by the number (appending sidesteps a false -Wrestrict of GCC 12 at -O3).
    static std::string Numbered(std::string prefix, long long n) {
        prefix += std::to_string(n);
        return prefix;
    }
    SymbolId Sym(std::string_view name) { return Intern(*engine, name); }
    Value& Global(std::string_view name) { return engine->globals.cells[Sym(name)]; }

    Engine* engine = nullptr;
    RecordingSink sink;
};

} // namespace lumox::testing
