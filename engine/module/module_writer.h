// Writes compiled modules: the constant pool, the code, the function table and the line table,
// laid out as four sections in the order code, constants, function table, line information, so
// the directory ends at byte 52 and the code starts at byte 56. The upper 24 bits of each
// directory kind are random, as the format allows. The code generator and the instruction
// builder both write through it.
#pragma once

#include "engine/module/opcodes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumox {

class ModuleWriter {
public:
    // Constants, numbered from 0 in the order added; each returns its index.
    std::uint32_t addNull();
    std::uint32_t addNaN();
    std::uint32_t addBoolean(bool value);
    std::uint32_t addInteger(std::int64_t value);
    std::uint32_t addDouble(double value);
    std::uint32_t addString(std::u16string_view text);
    std::uint32_t addSymbol(std::string_view name);
    std::uint32_t addRegExp(std::u16string_view pattern, std::uint8_t flags);
    std::uint32_t constantCount() const { return constantCount_; }

    // Code: the current offset, and instructions with their operands in module encoding.
    std::uint32_t codeOffset() const { return static_cast<std::uint32_t>(code_.size()); }
    void emit(Opcode op);
    void emit(Opcode op, std::int32_t operand);
    void emitByte(std::uint8_t byte) { code_.push_back(byte); }
    // Rewrites the 32-bit operand of the instruction at offset (jump targets known later).
    void patchOperand(std::uint32_t instructionOffset, std::int32_t operand);

    void addFunction(std::string_view name, std::uint32_t offset);

    // Line information: with it the module carries a line section (possibly empty).
    void enableLineInfo() { lineInfo_ = true; }
    void setSourceName(std::string_view name);
    // A record {end offset of the first instruction of the line, line}.
    void addLine(std::uint32_t codeOffset, std::uint32_t line);

    std::vector<std::uint8_t> finish() const;

private:
    std::uint32_t addConstant(std::uint8_t tag);

    std::vector<std::uint8_t> code_;
    std::vector<std::uint8_t> constants_;
    std::vector<std::uint8_t> functions_;
    std::uint32_t functionCount_ = 0;
    std::vector<std::uint8_t> lines_;
    bool lineInfo_ = false;
    std::uint32_t constantCount_ = 0;
};

} // namespace lumox
