// The script tests of Array, String and RegExp once more with the collector running at every
// collection point: a value a native keeps only in host memory while scripts run (a sort
// function, a toString of an element, the last input of the match record) would be collected
// and the output would differ or the sanitizers would stop the run.
#include "engine/builtins/core/core_classes.h"
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace lumox {
namespace {

class LineSink : public TraceSink {
public:
    void write(std::string_view text) override {
        lines += text;
        lines += "\n";
    }
    std::string lines;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string withoutReturns;
    for (char c : text) {
        if (c != '\r') withoutReturns += c;
    }
    return withoutReturns;
}

// What `lumox run -p` prints for the script: the trace lines, then the last result.
std::string RunUnderStress(const std::string& script) {
    compiler::InstallCompiler();
    ClassRegistry registry;
    FillCorelibEntries(registry);
    registry.entries[REG_ARRAY] = RegisterArrayClass;
    registry.entries[REG_STRING] = RegisterStringClass;
    registry.entries[REG_REGEXP] = RegisterRegExpClass;
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* context = CreateContext(&options);
    if (context == nullptr) return "no context";
    Engine& engine = *context->engine;
    engine.heap.stress = true;
    LineSink sink;
    engine.traceSink = &sink;
    std::string output;
    if (RunText(*context, script.c_str()) == 1) {
        output = sink.lines + StringToAnsi(ToString(engine, engine.lastResult)) + "\n";
    } else {
        output = sink.lines + "run failed: " + engine.errorBuffer;
    }
    engine.traceSink = nullptr;
    DestroyContext(context);
    return output;
}

class CoreClassScripts : public testing::TestWithParam<const char*> {};

TEST_P(CoreClassScripts, GiveTheirExpectedOutputWhileCollectingAtEveryPoint) {
    const std::string base = std::string(LUMOX_SCRIPT_TESTS) + "/" + GetParam();
    const std::string script = ReadText(base + ".lxs");
    ASSERT_FALSE(script.empty()) << base;
    EXPECT_EQ(RunUnderStress(script), ReadText(base + ".out"));
}

INSTANTIATE_TEST_SUITE_P(
    ArrayStringRegExp, CoreClassScripts,
    testing::Values("array/construction_and_length", "array/join_and_concat", "array/moving_elements",
                    "array/slice_and_splice", "array/sort", "string/construction", "string/characters_and_search",
                    "string/substrings", "string/split_and_replace", "string/case_and_html", "regexp/construction",
                    "regexp/exec_and_test", "regexp/last_match", "regexp/string_searches"));

} // namespace
} // namespace lumox
