/*
 * Times programs in four interpreters, or in two builds of the Lumox tool, and prints one table
 * row per program. Each program's text is written to a temporary file, run through the shell by
 * Time, and removed before its row is printed. The captured output doubles as the correctness
 * check, with the first column as the reference for the others. A mismatch is printed below the
 * row and makes the result false, but the remaining programs still run.
 */
#include "bench/common/peer_suite.h"

#include "bench/common/process_run.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace lumox::bench {
namespace {

// A negative time means that no run has succeeded; the tables print it as -1.000.
struct Timing {
    double seconds = -1;
    std::string output;
};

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
        // pclose waits for the command to exit, so the time covers the shell, the interpreter's
        // start and the program itself.
        const int status = pclose(pipe);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            // A failing round discards the times of earlier rounds and keeps its own output, which
            // then appears in the mismatch message.
            timing.seconds = -1;
            timing.output = output;
            return timing;
        }
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        // Line ends are trimmed first, so a tool that writes "\r\n" compares equal to one that
        // writes "\n".
        timing.output = output;
        if (timing.seconds < 0 || seconds < timing.seconds) timing.seconds = seconds;
    }
    return timing;
}

} // namespace

bool RunPeerSuite(const std::vector<SuiteProgram>& programs, const std::string& lumoxTool) {
    // The member pointer picks which text of a program this interpreter runs, so one loop serves
    // all four; duk and mujs share the JavaScript text.
    struct Peer {
        const char* name;
        std::string command;
        const std::string SuiteProgram::*source;
        const char* suffix;
    };
    // The order is fixed by the code below: index 0 is the reference, and the table heading and
    // the ratio calls rely on 1, 2 and 3 being lua5.4, duk and mujs.
    const Peer peers[] = {
        {"lumox", lumoxTool + " run -p", &SuiteProgram::lumox, ".lxs"},
        {"lua5.4", "lua5.4", &SuiteProgram::lua, ".lua"},
        {"duk", "duk", &SuiteProgram::javascript, ".js"},
        {"mujs", "mujs", &SuiteProgram::javascript, ".js"},
    };
    bool ok = true;
    std::printf("\n%-26s %10s %10s %10s %10s   %s\n", "program (seconds)", "lumox", "lua5.4", "duk", "mujs",
                "lumox/duk  lumox/lua  lumox/mujs");
    for (const SuiteProgram& program : programs) {
        Timing timings[4];
        for (int p = 0; p < 4; ++p) {
            const std::string file = WriteTempFile(program.*(peers[p].source), peers[p].suffix);
            timings[p] = Time(peers[p].command, file);
            std::remove(file.c_str());
        }
        std::printf("%-26s", program.name.c_str());
        for (const Timing& t : timings) std::printf(" %10.3f", t.seconds);
        // Above 1 means Lumox is slower: 0.30 s against 0.20 s gives 1.50x. A peer without a valid
        // time gets 0 instead of a division by a negative number.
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

bool CompareLumoxTools(const std::vector<SuiteProgram>& programs, const std::string& nativeTool,
                       const std::string& otherTool, const char* otherName) {
    bool ok = true;
    std::printf("\n%-26s %10s %10s %10s\n", "program (seconds)", "native", otherName, "ratio");
    for (const SuiteProgram& program : programs) {
        // Both builds read the same file, so a difference in output cannot come from the program
        // text.
        const std::string file = WriteTempFile(program.lumox, ".lxs");
        const Timing native = Time(nativeTool + " run -p", file);
        const Timing other = Time(otherTool + " run -p", file);
        std::remove(file.c_str());
        // The ratio is the other build over the native one: 0.20 s native and 0.30 s other print
        // 1.50x.
        std::printf("%-26s %10.3f %10.3f %9.2fx\n", program.name.c_str(), native.seconds, other.seconds,
                    native.seconds > 0 ? other.seconds / native.seconds : 0);
        if (other.output != native.output || other.seconds < 0) {
            std::printf("  ! %s gave \"%.60s\", native \"%.60s\"\n", otherName, other.output.c_str(),
                        native.output.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace lumox::bench
