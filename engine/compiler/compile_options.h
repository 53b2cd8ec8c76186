// The compile options that the front end reads from the compiler's flag word.
#pragma once

#include <cstdint>

namespace lumox::compiler {

// Bits of the flag word given to the compiler.
inline constexpr std::uint32_t kCompileLineTable = 0x4;
inline constexpr std::uint32_t kCompileWarnMissingSemicolons = 0x100000;
inline constexpr std::uint32_t kCompileStrictStrings = 0x200000;

struct CompileOptions {
    bool warnMissingSemicolons = false; // the semicolon rule warns "missing ;"
    bool strictStrings = false;         // a raw line feed in a string literal warns

    static CompileOptions FromFlags(std::uint32_t flags) {
        CompileOptions options;
        options.warnMissingSemicolons = (flags & kCompileWarnMissingSemicolons) != 0;
        options.strictStrings = (flags & kCompileStrictStrings) != 0;
        return options;
    }
};

} // namespace lumox::compiler
