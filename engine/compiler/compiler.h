// The compiler entry: script text (a string or a file) in, module bytes out. The diagnostics of
// the compilation ("error: line N: ..." and "warning: line N: ..." lines) go to the engine's
// error buffer, successful or not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {
struct Engine;
}

namespace lumox::compiler {

// Bits of the flag word beyond compile_options.h: the optimisation passes, which always run.
inline constexpr std::uint32_t kCompilePassBits = 0x20 | 0x40 | 0x80 | 0x100;

struct CompileOutput {
    bool ok = false;
    std::vector<std::uint8_t> module; // empty when the compilation failed
    std::string messages;             // the diagnostic lines, each ending in CR LF
};

// Compiles text that ends at its first NUL (or its end); no engine involved.
CompileOutput Compile(std::string_view text, const std::string& sourceName, std::uint32_t flags);

// `compile text`: source name "string". The messages replace the engine's error buffer.
bool CompileText(Engine& engine, std::string_view text, std::uint32_t flags, std::vector<std::uint8_t>& module);
// `compile file`: source name = the path. A file that can not be opened appends "can't open the
// script file: PATH\n" to the error buffer and compiles nothing.
bool CompileFile(Engine& engine, const std::string& path, std::uint32_t flags, std::vector<std::uint8_t>& module);

// Installs CompileText and CompileFile as the compile step of the context operations (RunText,
// RunSourceFile, RunScriptFile, eval, evals).
void InstallCompiler();

// The message text into the engine's error buffer: as it is when it fits, otherwise its first
// 1023 bytes.
void HandMessagesToEngine(Engine& engine, const std::string& messages);

} // namespace lumox::compiler
