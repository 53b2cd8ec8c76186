/*
 * Runs each program at growing sizes to show how its cost per element develops, and compares peak
 * memory with Lua. A program is a template whose size marker is filled in for each run, written to
 * a temporary file and started through RunProcess. Peers take part only up to the program's peer
 * limit; beyond it Lumox runs alone and nothing is compared.
 */
#include "bench/common/scaling_suite.h"

#include "bench/common/process_run.h"

#include <cstdio>

namespace lumox::bench {
namespace {

std::string WithSize(std::string text, std::uint64_t n) {
    const std::string value = std::to_string(n);
    // The search resumes behind the inserted number: with n = 1000, "a{N}b{N}" becomes
    // "a1000b{N}", and the next search starts at index 5 and finds the marker at 6.
    for (std::size_t at = text.find("{N}"); at != std::string::npos; at = text.find("{N}", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

} // namespace

bool RunScalingSuite(const std::vector<ScalingProgram>& programs, const std::string& lumoxTool) {
    struct Peer {
        std::string command;
        const std::string ScalingProgram::*source;
        const char* suffix;
    };
    // Lumox has to stay first: it is the one that runs when the count is 1, and its output is the
    // reference.
    const Peer peers[] = {
        {lumoxTool + " run -p", &ScalingProgram::lumox, ".lxs"},
        {"lua5.4", &ScalingProgram::lua, ".lua"},
        {"duk", &ScalingProgram::javascript, ".js"},
        {"mujs", &ScalingProgram::javascript, ".js"},
    };
    bool ok = true;
    std::printf("\n%-26s %9s %10s | %-38s\n", "program", "size", "lumox s",
                "microseconds per element: lumox lua5.4 duk mujs");
    for (const ScalingProgram& program : programs) {
        for (const std::uint64_t n : program.sizes) {
            ProcessResult results[4];
            const int count = n <= program.peerLimit ? 4 : 1;
            for (int p = 0; p < count; ++p) {
                const std::string file = WriteTempFile(WithSize(program.*(peers[p].source), n), peers[p].suffix);
                results[p] = RunProcess(peers[p].command + " " + file);
                std::remove(file.c_str());
            }
            std::printf("%-26s %9llu %10.3f |", program.name.c_str(), static_cast<unsigned long long>(n),
                        results[0].seconds);
            for (int p = 0; p < 4; ++p) {
                // 0.5 s for 1,000,000 elements prints 0.500. The time includes starting the
                // interpreter, which weighs more per element at small sizes.
                if (p < count) std::printf(" %8.3f", results[p].seconds * 1e6 / static_cast<double>(n));
                else std::printf(" %8s", "-");
            }
            std::printf("\n");
            for (int p = 1; p < count; ++p) {
                if (results[p].output != results[0].output || !results[p].ok) {
                    std::printf("  ! %s gave \"%.60s\", lumox \"%.60s\"\n", peers[p].command.c_str(),
                                results[p].output.c_str(), results[0].output.c_str());
                    ok = false;
                }
            }
        }
    }
    return ok;
}

void RunMemorySuite(const std::vector<MemoryProgram>& programs, const std::string& lumoxTool) {
    std::printf("\n%-34s %12s %12s %10s\n", "peak resident size (MB)", "lumox", "lua5.4", "lumox/lua");
    for (const MemoryProgram& program : programs) {
        const std::string lumoxFile = WriteTempFile(program.lumox, ".lxs");
        const std::string luaFile = WriteTempFile(program.lua, ".lua");
        const ProcessResult lumox = RunProcess(lumoxTool + " run -p " + lumoxFile);
        const ProcessResult lua = RunProcess("lua5.4 " + luaFile);
        std::remove(lumoxFile.c_str());
        std::remove(luaFile.c_str());
        // RunProcess reports kilobytes, so 51,200 becomes 50.0 MB. A Lua run that could not be
        // started leaves 0, and the ratio then prints as 0.
        const double a = lumox.peakKilobytes / 1024.0, b = lua.peakKilobytes / 1024.0;
        std::printf("%-34s %12.1f %12.1f %9.2fx\n", program.name.c_str(), a, b, b > 0 ? a / b : 0);
        // A difference is only printed; unlike RunScalingSuite, this function returns no verdict
        // to its caller.
        if (lumox.output != lua.output) {
            std::printf("  ! lua5.4 gave \"%.60s\", lumox \"%.60s\"\n", lua.output.c_str(), lumox.output.c_str());
        }
    }
}

} // namespace lumox::bench
