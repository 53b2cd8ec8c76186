// A listing of module bytes: the constants, each function with the offsets, opcode names and
// operands of its instructions (symbols and constants shown by value, jumps with their target
// offset), and the line records. The `lumox dis` tool prints it.
#pragma once

#include <cstddef>
#include <string>

namespace lumox {

// False when the bytes are not a module (the container does not parse); a section that does not
// decode is listed up to the fault, with a line saying so.
bool DisassembleModule(const void* bytes, std::size_t length, std::string& listing);

} // namespace lumox
