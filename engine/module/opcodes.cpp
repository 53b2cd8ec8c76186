/*
 * Describes instruction bytes through one constant table. InfoOf turns a byte into a table row,
 * and OperandBytes turns the operand kind in that row into a size, so code that walks module bytes
 * can combine them to step from one instruction to the next. InfoOf hands out references to static
 * data, so callers have nothing to free.
 */
#include "engine/module/opcodes.h"

#include <array>

namespace lumox {

namespace {

using K = OperandKind;

// Rows stand in opcode order because the opcode is the index: JMP is 0x35, so it is row 0x35 -
// 0x21 = 20. There are 0x70 - 0x21 + 1 = 80 rows. A row too many fails to compile, but a missing
// one shifts its successors and leaves the last row empty without an error.
constexpr std::array<OpcodeInfo, kLastOpcode - kFirstOpcode + 1> kTable = {{
    {"CALLNAME", K::Symbol},  {"LOADVAR", K::Symbol},    {"ADD2", K::None},       {"INC", K::None},
    {"JT", K::Jump},          {"JF", K::Jump},           {"THROW", K::None},      {"ENDTRY", K::Byte},
    {"TRY", K::Jump},         {"ENDWITH", K::Byte},      {"WITH", K::None},       {"GETSLOT", K::None},
    {"ENTER", K::Byte},       {"LOCALS", K::Short},      {"DELELEM", K::None},    {"DELPROP", K::Symbol},
    {"NEW", K::None},         {"TYPEOF", K::None},       {"RET", K::None},        {"CALL", K::None},
    {"JMP", K::Jump},         {"CALLMETHOD", K::Symbol}, {"JTRUTHY", K::Jump},    {"JFALSY", K::Jump},
    {"USHR", K::None},        {"SHR", K::None},          {"SHL", K::None},        {"XOR", K::None},
    {"OR", K::None},          {"NOT", K::None},          {"AND", K::None},        {"NEG", K::None},
    {"MOD", K::None},         {"DIV", K::None},          {"MUL", K::None},        {"ADD", K::None},
    {"SUB", K::None},         {"SNE", K::None},          {"SEQ", K::None},        {"GE", K::None},
    {"LE", K::None},          {"GT", K::None},           {"LT", K::None},         {"NE", K::None},
    {"EQ", K::None},          {"ENUM", K::None},         {"SETELEM", K::None},    {"GETELEM", K::None},
    {"SETPROP", K::Symbol},   {"GETPROP", K::Symbol},    {"SETLOCAL", K::Short},  {"GETLOCAL", K::Short},
    {"SETARG", K::Byte},      {"GETARG", K::Byte},       {"SETGLOBAL", K::Symbol}, {"GETGLOBAL", K::Symbol},
    {"PUSHINT", K::Immediate}, {"PUSH3", K::None},       {"PUSH2", K::None},      {"PUSH1", K::None},
    {"PUSH0", K::None},       {"PUSHUNDEF", K::None},    {"PUSHFALSE", K::None},  {"PUSHTRUE", K::None},
    {"PUSHNULL", K::None},    {"PUSHCONST", K::Constant}, {"ROLL", K::Byte},      {"SWAP", K::None},
    {"SINK", K::Byte},        {"DROP", K::Byte},         {"POP", K::None},        {"DUP", K::None},
    {"NOP", K::None},         {"END", K::None},          {"HALT", K::None},       {"SETVAR", K::Symbol},
    {"DELVAR", K::Symbol},    {"DELGLOBAL", K::Symbol},  {"DELLOCAL", K::Short},  {"DELARG", K::Byte},
}};

constexpr OpcodeInfo kNotAnInstruction = {"", K::None};

} // namespace

// The range test guards the index: a byte below kFirstOpcode would make it negative.
const OpcodeInfo& InfoOf(std::uint8_t byte) {
    return IsOpcode(byte) ? kTable[byte - kFirstOpcode] : kNotAnInstruction;
}

std::uint32_t OperandBytes(OperandKind kind) {
    switch (kind) {
    case K::None: return 0;
    case K::Byte: return 1;
    case K::Short: return 2;
    // Symbol, Constant, Immediate and Jump; a new kind also gets 4 unless it has its own case.
    default: return 4;
    }
}

} // namespace lumox
