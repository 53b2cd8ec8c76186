// The instruction set of compiled modules: opcode numbers, their names and how each operand is
// encoded in the module bytes. The translator, the disassembler, the module writer and the
// interpreter all read this one table.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumox {

enum Opcode : std::uint8_t {
    OP_CALLNAME = 0x21,
    OP_LOADVAR = 0x22,
    OP_ADD2 = 0x23,
    OP_INC = 0x24,
    OP_JT = 0x25,
    OP_JF = 0x26,
    OP_THROW = 0x27,
    OP_ENDTRY = 0x28,
    OP_TRY = 0x29,
    OP_ENDWITH = 0x2a,
    OP_WITH = 0x2b,
    OP_GETSLOT = 0x2c,
    OP_ENTER = 0x2d,
    OP_LOCALS = 0x2e,
    OP_DELELEM = 0x2f,
    OP_DELPROP = 0x30,
    OP_NEW = 0x31,
    OP_TYPEOF = 0x32,
    OP_RET = 0x33,
    OP_CALL = 0x34,
    OP_JMP = 0x35,
    OP_CALLMETHOD = 0x36,
    OP_JTRUTHY = 0x37,
    OP_JFALSY = 0x38,
    OP_USHR = 0x39,
    OP_SHR = 0x3a,
    OP_SHL = 0x3b,
    OP_XOR = 0x3c,
    OP_OR = 0x3d,
    OP_NOT = 0x3e,
    OP_AND = 0x3f,
    OP_NEG = 0x40,
    OP_MOD = 0x41,
    OP_DIV = 0x42,
    OP_MUL = 0x43,
    OP_ADD = 0x44,
    OP_SUB = 0x45,
    OP_SNE = 0x46,
    OP_SEQ = 0x47,
    OP_GE = 0x48,
    OP_LE = 0x49,
    OP_GT = 0x4a,
    OP_LT = 0x4b,
    OP_NE = 0x4c,
    OP_EQ = 0x4d,
    OP_ENUM = 0x4e,
    OP_SETELEM = 0x4f,
    OP_GETELEM = 0x50,
    OP_SETPROP = 0x51,
    OP_GETPROP = 0x52,
    OP_SETLOCAL = 0x53,
    OP_GETLOCAL = 0x54,
    OP_SETARG = 0x55,
    OP_GETARG = 0x56,
    OP_SETGLOBAL = 0x57,
    OP_GETGLOBAL = 0x58,
    OP_PUSHINT = 0x59,
    OP_PUSH3 = 0x5a,
    OP_PUSH2 = 0x5b,
    OP_PUSH1 = 0x5c,
    OP_PUSH0 = 0x5d,
    OP_PUSHUNDEF = 0x5e,
    OP_PUSHFALSE = 0x5f,
    OP_PUSHTRUE = 0x60,
    OP_PUSHNULL = 0x61,
    OP_PUSHCONST = 0x62,
    OP_ROLL = 0x63,
    OP_SWAP = 0x64,
    OP_SINK = 0x65,
    OP_DROP = 0x66,
    OP_POP = 0x67,
    OP_DUP = 0x68,
    OP_NOP = 0x69,
    OP_END = 0x6a,
    OP_HALT = 0x6b,
    OP_SETVAR = 0x6c,
    OP_DELVAR = 0x6d,
    OP_DELGLOBAL = 0x6e,
    OP_DELLOCAL = 0x6f,
    OP_DELARG = 0x70,
};

constexpr std::uint8_t kFirstOpcode = 0x21;
constexpr std::uint8_t kLastOpcode = 0x70;

enum class OperandKind : std::uint8_t {
    None,      // no operand
    Symbol,    // u32 index of a symbol constant
    Constant,  // u32 constant index
    Immediate, // s32
    Jump,      // s32 byte displacement from the byte after the instruction
    Byte,      // s8 (ENTER: u8)
    Short,     // s16
};

struct OpcodeInfo {
    std::string_view name;  // empty for bytes that are not instructions
    OperandKind operand;
};

inline bool IsOpcode(std::uint8_t byte) { return byte >= kFirstOpcode && byte <= kLastOpcode; }
const OpcodeInfo& InfoOf(std::uint8_t byte);
// Encoded operand size in module bytes: 0, 1, 2 or 4.
std::uint32_t OperandBytes(OperandKind kind);

} // namespace lumox
