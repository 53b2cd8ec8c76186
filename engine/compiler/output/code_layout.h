// Offsets and bytes of the optimised instruction list: each instruction's offset is the sum of
// the sizes before it; jumps hold the target label's offset minus their own end offset. Every
// number is big-endian.
#pragma once

#include "engine/compiler/codegen/code_generator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumox::compiler {

struct LineEntry {
    std::uint32_t endOffset; // the end of the first instruction of that line
    std::uint32_t line;
};

struct CodeLayout {
    std::vector<std::uint8_t> code;
    std::vector<std::uint8_t> functionTable; // u32 count; {name NUL, u32 offset}...
    // One entry for each instruction whose line differs from the previous entry's (line 0
    // before the first).
    std::vector<LineEntry> lines;
};

CodeLayout LayOutCode(InstructionList& code);

} // namespace lumox::compiler
