// Decoding one instruction of module code: the opcode byte and its operand in module encoding
// (big-endian; byte operands signed except ENTER's). Shared by the translator and the
// disassembler.
#pragma once

#include "engine/module/byte_reader.h"

#include <cstdint>

namespace lumox {

struct DecodedInstruction {
    std::uint32_t offset = 0;  // of the opcode byte, relative to the reader's start
    std::uint8_t opcode = 0;   // a byte outside 0x21-0x70 is not an instruction and has no operand
    std::int64_t operand = 0;
    std::uint32_t next = 0;    // offset of the byte after the operand
};

// False when the operand runs past the end.
bool ReadInstruction(ByteReader& reader, DecodedInstruction& out);

} // namespace lumox
