// The compile step of the context operations (RunText, RunSourceFile, eval, evals). The compiler
// library installs its entry points here, so the engine does not depend on it; without them,
// compiling fails with "script compiler not available".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;

struct ScriptCompiler {
    // Compiles text (which ends at its first NUL) into module bytes. Either way the diagnostics
    // replace the engine's error buffer; false when the text does not compile.
    bool (*compileText)(Engine& engine, std::string_view text, std::uint32_t flags, std::vector<std::uint8_t>& module);
    // The same for a source file; the source name is the path.
    bool (*compileFile)(Engine& engine, const char* path, std::uint32_t flags, std::vector<std::uint8_t>& module);
};

void InstallScriptCompiler(const ScriptCompiler& compiler);
const ScriptCompiler* InstalledScriptCompiler();

inline constexpr std::string_view kNoCompiler = "script compiler not available";

} // namespace lumox
