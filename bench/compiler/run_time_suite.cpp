#include "bench/compiler/run_time_suite.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lumox::bench {
namespace {

// Every program leaves its result as its last value (lumox run -p prints it) and prints it in
// the peers, so the four results can be compared.
const std::vector<SuiteProgram> kPrograms = {
    {"fib(30)",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\nfib(30);\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\nprint(fib(30))\n",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\nprint(fib(30));\n"},
    {"integer loop 10M",
     "function run() { var s = 0; for (var i = 0; i < 10000000; i++) { s = s + (i & 7); } return s; }\nrun();\n",
     "local function run() local s = 0 for i = 0, 9999999 do s = s + (i & 7) end return s end\nprint(run())\n",
     "function run() { var s = 0; for (var i = 0; i < 10000000; i++) { s = s + (i & 7); } return s; }\n"
     "print(run());\n"},
    {"string concatenation 20k",
     "function run() { var s = \"\"; for (var i = 0; i < 20000; i++) { s = s + \"ab\"; } return s; }\nrun();\n",
     "local function run() local s = \"\" for i = 1, 20000 do s = s .. \"ab\" end return s end\nprint(run())\n",
     "function run() { var s = \"\"; for (var i = 0; i < 20000; i++) { s = s + \"ab\"; } return s; }\n"
     "print(run());\n"},
    {"array fill and sum 20k",
     "function run() { var a = new Array(); var n = 20000; for (var i = 0; i < n; i++) a[i] = i;\n"
     "  var s = 0; for (var r = 0; r < 10; r++) for (var j = 0; j < n; j++) s = s + a[j]; return s; }\nrun();\n",
     "local function run() local a = {} local n = 20000 for i = 0, n - 1 do a[i] = i end\n"
     "  local s = 0 for r = 1, 10 do for j = 0, n - 1 do s = s + a[j] end end return s end\nprint(run())\n",
     "function run() { var a = new Array(); var n = 20000; for (var i = 0; i < n; i++) a[i] = i;\n"
     "  var s = 0; for (var r = 0; r < 10; r++) for (var j = 0; j < n; j++) s = s + a[j]; return s; }\n"
     "print(run());\n"},
    {"object properties 1M",
     "function run() { var o = {x: 0, y: 0, z: 0}; for (var i = 0; i < 1000000; i++) { o.x = o.x + 1; o.y = o.x + o.z; }\n"
     "  return o.y; }\nrun();\n",
     "local function run() local o = {x = 0, y = 0, z = 0} for i = 1, 1000000 do o.x = o.x + 1 o.y = o.x + o.z end\n"
     "  return o.y end\nprint(run())\n",
     "function run() { var o = {x: 0, y: 0, z: 0}; for (var i = 0; i < 1000000; i++) { o.x = o.x + 1; o.y = o.x + o.z; }\n"
     "  return o.y; }\nprint(run());\n"},
    {"method calls 1M",
     "function inc(k) { this.n = this.n + k; }\n"
     "function run() { var o = {n: 0}; o.inc = inc; for (var i = 0; i < 1000000; i++) o.inc(1); return o.n; }\nrun();\n",
     "local function run() local o = {n = 0} function o:inc(k) self.n = self.n + k end\n"
     "  for i = 1, 1000000 do o:inc(1) end return o.n end\nprint(run())\n",
     "function inc(k) { this.n = this.n + k; }\n"
     "function run() { var o = {n: 0}; o.inc = inc; for (var i = 0; i < 1000000; i++) o.inc(1); return o.n; }\n"
     "print(run());\n"},
};

struct Timing {
    double seconds = -1;
    std::string output;
};

std::string WriteTemp(const std::string& text, const char* suffix) {
    char path[] = "/tmp/lumox-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    close(fd);
    const std::string named = std::string(path) + suffix;
    std::rename(path, named.c_str());
    std::ofstream(named) << text;
    return named;
}

// The best of three runs of `command file`; its first output line is kept.
Timing Time(const std::string& command, const std::string& file) {
    Timing timing;
    for (int round = 0; round < 3; ++round) {
        const std::string line = command + " " + file + " 2>&1";
        const auto start = std::chrono::steady_clock::now();
        std::FILE* pipe = popen(line.c_str(), "r");
        if (pipe == nullptr) return timing;
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        const int status = pclose(pipe);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            timing.seconds = -1;
            timing.output = output;
            return timing;
        }
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        timing.output = output;
        if (timing.seconds < 0 || seconds < timing.seconds) timing.seconds = seconds;
    }
    return timing;
}

} // namespace

const std::vector<SuiteProgram>& SuitePrograms() { return kPrograms; }

bool RunSuite(const std::string& lumoxTool) {
    struct Peer {
        const char* name;
        std::string command;
        const std::string SuiteProgram::*source;
        const char* suffix;
    };
    const Peer peers[] = {
        {"lumox", lumoxTool + " run -p", &SuiteProgram::lumox, ".lxs"},
        {"lua5.4", "lua5.4", &SuiteProgram::lua, ".lua"},
        {"duk", "duk", &SuiteProgram::javascript, ".js"},
        {"mujs", "mujs", &SuiteProgram::javascript, ".js"},
    };
    bool ok = true;
    std::printf("\n%-26s %10s %10s %10s %10s   %s\n", "program (seconds)", "lumox", "lua5.4", "duk", "mujs",
                "lumox/duk  lumox/lua  lumox/mujs");
    for (const SuiteProgram& program : kPrograms) {
        Timing timings[4];
        for (int p = 0; p < 4; ++p) {
            const std::string file = WriteTemp(program.*(peers[p].source), peers[p].suffix);
            timings[p] = Time(peers[p].command, file);
            std::remove(file.c_str());
        }
        std::printf("%-26s", program.name.c_str());
        for (const Timing& t : timings) std::printf(" %10.3f", t.seconds);
        const auto ratio = [&](int p) { return timings[p].seconds > 0 ? timings[0].seconds / timings[p].seconds : 0; };
        std::printf("   %8.2fx  %8.2fx  %8.2fx\n", ratio(2), ratio(1), ratio(3));
        for (int p = 1; p < 4; ++p) {
            if (timings[p].output != timings[0].output || timings[p].seconds < 0) {
                std::printf("  ! %s gave \"%.60s\", lumox \"%.60s\"\n", peers[p].name, timings[p].output.c_str(),
                            timings[0].output.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace lumox::bench
