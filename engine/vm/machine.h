// The registers of one interpreter run and the checks every instruction makes before it touches
// the stack (internal to engine/vm). The operands of the running code lie strictly between sp
// (the cell the next push writes) and limit (the cell below the frame's locals): an instruction
// that needs more operands than there are faults instead of reading the frame header; a push
// that would leave the value stack raises "stack overflow".
#pragma once

#include "engine/core/engine.h"
#include "engine/module/bad_bytecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumox {

struct FunctionCode;

struct Machine {
    Engine& engine;
    Value* sp;
    Value* fp;
    Value* limit;
    FunctionCode* code;
    const std::uint32_t* pc;
};

// Lets class operations call back into the engine: they see the current top and position.
inline void Sync(Machine& m) {
    m.engine.stackTop = m.sp;
    m.engine.codePosition = m.pc;
}

[[noreturn]] void Fault(Machine& m);
[[noreturn]] void StackOverflow(Machine& m);

// Copies a cell field by field. The arithmetic fast paths rewrite only a cell's payload; a
// 16-byte load of that cell right after would miss store forwarding and stall. Typed fields (not
// memcpy) also let the compiler keep the machine's registers out of memory.
inline void CopyCell(Value& to, const Value& from) {
    ValueTag tag = from.tag;
    std::uint32_t reserved = from.reserved;
    std::int64_t payload = from.as.integer;
    // Keeps the fields in general registers, so the compiler does not merge them into one load.
    asm("" : "+r"(tag), "+r"(reserved), "+r"(payload));
    to.tag = tag;
    to.reserved = reserved;
    to.as.integer = payload;
}

inline std::ptrdiff_t Operands(const Machine& m) { return m.limit - m.sp; }
inline std::ptrdiff_t FreeCells(const Machine& m) { return m.sp - m.engine.stackCells + 1; }

inline void Need(Machine& m, std::ptrdiff_t k) {
    if (Operands(m) < k) Fault(m);
}
// Room for k pushes that still leaves the top inside the stack.
inline void Room(Machine& m, std::ptrdiff_t k) {
    if (m.sp - m.engine.stackCells < k) StackOverflow(m);
}
inline void Push(Machine& m, const Value& v) {
    Room(m, 1);
    CopyCell(*m.sp--, v);
}

// The number of argument cells of a call: the count n in the cell below the callee; faults
// unless it is an integer with that many cells (and two more) present. NEW also takes a negative
// count (array literals: the -n cells are the elements); the callee still sees n itself.
std::uint32_t CallCount(Machine& m, bool negativeAllowed = false);
// Enters a script function whose `this` is already in the top cell above `passed - 1` further
// frame slots; the frame's return word is the current position.
void EnterScript(Machine& m, FunctionCode* callee, std::uint32_t passed);

} // namespace lumox
