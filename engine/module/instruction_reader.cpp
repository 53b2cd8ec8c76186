/*
 * Reads one opcode byte, looks up its operand kind and widens the operand to 64 bits; out.next is
 * then where the following instruction begins.
 */
#include "engine/module/instruction_reader.h"

#include "engine/module/opcodes.h"

namespace lumox {

bool ReadInstruction(ByteReader& reader, DecodedInstruction& out) {
    out.offset = static_cast<std::uint32_t>(reader.position());
    out.operand = 0;
    if (!reader.readU8(out.opcode)) return false;
    bool ok = true;
    switch (InfoOf(out.opcode).operand) {
    case OperandKind::None: break;
    case OperandKind::Byte: {
        std::uint8_t b = 0;
        ok = reader.readU8(b);
        // The byte 0xFF is 255 for ENTER but -1 for the other byte operands.
        out.operand = out.opcode == OP_ENTER ? std::int64_t{b} : std::int64_t{static_cast<std::int8_t>(b)};
        break;
    }
    case OperandKind::Short: {
        std::uint16_t s = 0;
        ok = reader.readBigU16(s);
        out.operand = static_cast<std::int16_t>(s);
        break;
    }
    case OperandKind::Symbol:
    case OperandKind::Constant: {
        std::uint32_t u = 0;
        ok = reader.readBigU32(u);
        // Indices stay unsigned: 0xFFFFFFFF is 4294967295 here, but -1 as an immediate or a jump.
        out.operand = u;
        break;
    }
    case OperandKind::Immediate:
    case OperandKind::Jump: {
        std::uint32_t u = 0;
        ok = reader.readBigU32(u);
        out.operand = static_cast<std::int32_t>(u);
        break;
    }
    }
    out.next = static_cast<std::uint32_t>(reader.position());
    return ok;
}

} // namespace lumox
