// Fused runs of the translated form (the engine's own words, never a module's bytes). A short run
// of instructions that loops spend most of their time in (two operand pushes and an arithmetic
// operator, then maybe a store or a conditional jump) is marked on its first word, which the
// interpreter then runs as one step when its fast conditions hold. The run's words stay in place:
// a jump into the middle of a run, a line table entry and a return position find the same words
// as before, and the first word keeps its own opcode in bits 8-15, which runs when the fast
// conditions do not hold.
#pragma once

#include <cstdint>
#include <vector>

namespace lumox {

// Source instructions: GETLOCAL or GETARG first; GETLOCAL, GETARG, PUSHCONST, PUSHINT or PUSH0..3
// second.
constexpr std::uint8_t OPX_ARITH_PUSH = 0x80;    // source, source, ADD|SUB|AND|OR|XOR
constexpr std::uint8_t OPX_ARITH_STORE = 0x81;   // source, source, ADD|SUB, SETLOCAL|SETARG
constexpr std::uint8_t OPX_COMPARE_JUMP = 0x82;  // source, source, LT|LE|GT|GE, JT|JF
constexpr std::uint8_t OPX_LOCAL_GETPROP = 0x83; // GETLOCAL, GETPROP
constexpr std::uint8_t OPX_LOCAL_SETPROP = 0x84; // GETLOCAL, SETPROP
constexpr std::uint8_t OPX_CALL_GLOBAL = 0x85;   // PUSH0..3|PUSHINT (the count), GETGLOBAL, CALL
// The commonest of the runs above, with their operands at fixed places:
constexpr std::uint8_t OPX_LOCALS_ARITH_STORE = 0x86;  // GETLOCAL, GETLOCAL, ADD|SUB, SETLOCAL
constexpr std::uint8_t OPX_LOCAL_STEP_STORE = 0x87;    // GETLOCAL, PUSH0..3, ADD|SUB, SETLOCAL
constexpr std::uint8_t OPX_LOCAL_CONST_JUMP = 0x88;    // GETLOCAL, PUSHCONST, LT|LE|GT|GE, JT|JF
constexpr std::uint8_t OPX_LOCALS_COMPARE_JUMP = 0x89; // GETLOCAL, GETLOCAL, LT|LE|GT|GE, JT|JF
constexpr std::uint8_t OPX_LOCALS_GETELEM = 0x8a;      // GETLOCAL (an array), GETLOCAL (an index), GETELEM

inline bool IsFusedOpcode(std::uint8_t byte) { return byte >= OPX_ARITH_PUSH && byte <= OPX_LOCALS_GETELEM; }

// The instruction's own opcode, whether or not its word starts a fused run.
inline std::uint8_t OwnOpcode(std::uint32_t word) {
    const auto low = static_cast<std::uint8_t>(word);
    return IsFusedOpcode(low) ? static_cast<std::uint8_t>(word >> 8) : low;
}

// Marks the fused runs; starts holds the word of every instruction, in order.
void FuseInstructions(std::uint32_t* words, const std::vector<std::uint32_t>& starts);

} // namespace lumox
