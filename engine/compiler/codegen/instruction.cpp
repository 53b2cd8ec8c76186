/*
 * Derives the encoded length of an instruction and its change to the value stack from its opcode
 * and operand alone, without looking at neighbouring instructions.
 */
#include "engine/compiler/codegen/instruction.h"

namespace lumox::compiler {

std::uint32_t Instruction::Size() const {
    // Pseudo-opcodes must leave before the cast below: cut to a byte, 0x101 would be looked up as
    // opcode 1.
    if (IsPseudo()) {
        return 0;
    }
    return 1 + OperandBytes(InfoOf(static_cast<std::uint8_t>(op)).operand);
}

int Instruction::StackEffect() const {
    switch (op) {
    case OP_LOADVAR: case OP_GETGLOBAL: case OP_GETLOCAL: case OP_GETARG: case OP_PUSHINT:
    case OP_PUSH0: case OP_PUSH1: case OP_PUSH2: case OP_PUSH3: case OP_PUSHUNDEF:
    case OP_PUSHFALSE: case OP_PUSHTRUE: case OP_PUSHNULL: case OP_PUSHCONST: case OP_DUP:
    // The call forms count 1 whatever their operand; nothing is subtracted here for arguments.
    case OP_CALL: case OP_CALLNAME: case OP_CALLMETHOD: case OP_NEW:
        return 1;
    case OP_JT: case OP_JF: case OP_JTRUTHY: case OP_JFALSY: case OP_THROW: case OP_WITH:
    case OP_ENTER: case OP_DELELEM: case OP_RET: case OP_GETELEM: case OP_SETLOCAL:
    case OP_SETARG: case OP_SETGLOBAL: case OP_SETVAR: case OP_POP:
    case OP_USHR: case OP_SHR: case OP_SHL: case OP_XOR: case OP_OR: case OP_AND: case OP_MOD:
    case OP_DIV: case OP_MUL: case OP_ADD: case OP_SUB: case OP_SNE: case OP_SEQ: case OP_GE:
    case OP_LE: case OP_GT: case OP_LT: case OP_NE: case OP_EQ:
        return -1;
    case OP_SETPROP:
        return -2;
    case OP_SETELEM:
        return -3;
    case OP_LOCALS:
        return static_cast<int>(operand);
    // The operand is the cell count, so a DROP of 3 gives -3.
    case OP_SINK: case OP_DROP:
        return -static_cast<int>(operand);
    default:
        return 0;
    }
}

} // namespace lumox::compiler
