// One record of the code generator's instruction list: an instruction of the module's
// instruction set, or one of two pseudo-instructions (a function start, a label) that take no
// room in the code.
#pragma once

#include "engine/module/opcodes.h"

#include <cstdint>
#include <string>

namespace lumox::compiler {

// Pseudo-opcodes, outside the byte range of real instructions.
inline constexpr int kFunctionStart = 0x100; // operand: the function's internal name
inline constexpr int kLabel = 0x101;         // operand: the label number

struct Instruction {
    int op = OP_NOP;
    int line = 0;
    // The immediate (byte, short and PUSHINT operands), the constant index (name and PUSHCONST
    // operands) or the label number (jumps, TRY and labels).
    std::int64_t operand = 0;
    std::string name; // a function start's internal name
    std::uint32_t offset = 0;
    // Local slots below 32 live after this instruction (dead-store pass).
    std::uint32_t liveAfter = 0;

    bool IsPseudo() const { return op == kFunctionStart || op == kLabel; }
    bool IsLabel() const { return op == kLabel; }
    // JMP, JT, JF, JTRUTHY, JFALSY and TRY: the instructions that refer to a label.
    bool RefersToLabel() const { return op == OP_JMP || op == OP_TRY || IsConditionalJump(); }
    bool IsConditionalJump() const { return op == OP_JT || op == OP_JF || op == OP_JTRUTHY || op == OP_JFALSY; }
    // Encoded size in bytes: the opcode byte and its operand; 0 for pseudo-instructions.
    std::uint32_t Size() const;
    // Cells the instruction adds to the value stack (negative when it removes them).
    int StackEffect() const;
};

} // namespace lumox::compiler
