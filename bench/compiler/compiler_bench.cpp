// bench-compiler: how fast the compiler turns a generated 1 MB script into a module, then the
// run-time suites against the peer interpreters. Not a test: it reports and never gates a build.
#include "bench/compiler/run_time_suite.h"
#include "engine/compiler/compiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// About one megabyte of varied script: functions with loops, conditions, calls, object and
// array literals, string constants and try statements.
std::string GeneratedScript(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "function f" + n + "(a, b) {\n"
                "    var total = 0, name = \"item " + n + "\";\n"
                "    for (var i = 0; i < a; i++) {\n"
                "        if (i % 3 == 0 && b) { total += i * " + n + "; } else { total -= 1.5; }\n"
                "    }\n"
                "    var o = {x: a, y: b, label: name, list: [1, 2, " + n + "]};\n"
                "    switch (a) { case 1: total++; break; case 2: total--; break; default: total = -total; }\n"
                "    try { o.x = g" + n + "(o.y, total); } catch (e) { total = 0; }\n"
                "    return total + o.list[2];\n"
                "}\n"
                "r" + n + " = f" + n + "(" + n + ", true);\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // bench-compiler --compare "COMMAND" NAME: the suite's Lumox programs with the native lumox
    // and with COMMAND (lumox.exe under Wine, say), side by side.
    if (argc == 4 && std::string(argv[1]) == "--compare") {
        return lumox::bench::CompareLumoxTools(lumox::bench::SuitePrograms(), LUMOX_TOOL, argv[2], argv[3]) ? 0 : 1;
    }
    lumox::bench::RunMemoryFigures(LUMOX_TOOL);
    const std::string script = GeneratedScript(1 << 20);
    double best = 1e9;
    std::size_t moduleSize = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const lumox::compiler::CompileOutput output = lumox::compiler::Compile(script, "bench", 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!output.ok) {
            std::printf("bench-compiler: the generated script did not compile:\n%s", output.messages.c_str());
            return 1;
        }
        moduleSize = output.module.size();
        best = std::min(best, seconds);
    }
    std::printf("compile: %zu bytes of script in %.3f s (%.1f MB/s), module %zu bytes\n", script.size(), best,
                script.size() / best / 1e6, moduleSize);
    return lumox::bench::RunSuite(LUMOX_TOOL) ? 0 : 1;
}
