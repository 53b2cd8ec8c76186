/*
 * Builds a module in memory: constants, code, functions and line records grow in separate buffers,
 * and finish joins them behind the magic and a directory. The index returned for a constant is the
 * operand that instructions use to name it. finish leaves the buffers as they are, but its random
 * kind bits can make two results differ.
 */
#include "engine/module/module_writer.h"

#include "engine/module/constant_pool.h"
#include "engine/module/line_info.h"
#include "engine/module/module.h"

#include <cstring>
#include <random>

namespace lumox {

namespace {

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void PutBig16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
// Used for the directory words only; counts, lengths and operands elsewhere are big-endian.
void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
// The length counts bytes, not units, and is big-endian, while each unit is stored low byte first:
// u"hi" becomes 00 00 00 04 68 00 69 00.
void PutUtf16(std::vector<std::uint8_t>& out, std::u16string_view text) {
    PutBig32(out, static_cast<std::uint32_t>(text.size() * 2));
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

} // namespace

// Must run before the payload is appended, because the tag comes first.
std::uint32_t ModuleWriter::addConstant(std::uint8_t tag) {
    constants_.push_back(tag);
    return constantCount_++;
}

std::uint32_t ModuleWriter::addNull() { return addConstant(1); }
std::uint32_t ModuleWriter::addNaN() { return addConstant(13); }

std::uint32_t ModuleWriter::addBoolean(bool value) {
    const std::uint32_t index = addConstant(2);
    constants_.push_back(value ? 1 : 0);
    return index;
}

// Two's complement, high byte first: 3 is seven zero bytes and then 03.
std::uint32_t ModuleWriter::addInteger(std::int64_t value) {
    const std::uint32_t index = addConstant(3);
    const auto bits = static_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) constants_.push_back(static_cast<std::uint8_t>(bits >> shift));
    return index;
}

// The bit pattern goes out low byte first, the reverse of an integer: 1.0 ends in F0 3F.
std::uint32_t ModuleWriter::addDouble(double value) {
    const std::uint32_t index = addConstant(5);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8) constants_.push_back(static_cast<std::uint8_t>(bits >> shift));
    return index;
}

std::uint32_t ModuleWriter::addString(std::u16string_view text) {
    const std::uint32_t index = addConstant(4);
    PutUtf16(constants_, text);
    return index;
}

// The closing NUL is the only mark of the name's end, so the name must not contain one.
std::uint32_t ModuleWriter::addSymbol(std::string_view name) {
    const std::uint32_t index = addConstant(10);
    constants_.insert(constants_.end(), name.begin(), name.end());
    constants_.push_back(0);
    return index;
}

std::uint32_t ModuleWriter::addRegExp(std::u16string_view pattern, std::uint8_t flags) {
    const std::uint32_t index = addConstant(kRegExpConstantTag);
    constants_.push_back(flags);
    PutUtf16(constants_, pattern);
    return index;
}

void ModuleWriter::emit(Opcode op) { code_.push_back(op); }

// The opcode decides how many low bytes are stored: -1 becomes FF, FFFF or FFFFFFFF. The operand
// has to fit that width, as higher bits are dropped.
void ModuleWriter::emit(Opcode op, std::int32_t operand) {
    code_.push_back(op);
    const auto u = static_cast<std::uint32_t>(operand);
    switch (OperandBytes(InfoOf(op).operand)) {
    case 0: break;
    case 1: code_.push_back(static_cast<std::uint8_t>(u)); break;
    case 2: PutBig16(code_, static_cast<std::uint16_t>(u)); break;
    default: PutBig32(code_, u); break;
    }
}

// The instruction must already be there with a four-byte operand. At offset 5, bytes 6 to 9 are
// overwritten, so no later offset moves.
void ModuleWriter::patchOperand(std::uint32_t instructionOffset, std::int32_t operand) {
    const auto u = static_cast<std::uint32_t>(operand);
    for (int i = 0; i < 4; ++i) code_[instructionOffset + 1 + i] = static_cast<std::uint8_t>(u >> (24 - 8 * i));
}

// Add functions in ascending offset order with names of at most 255 bytes, or DecodeFunctionTable
// rejects the table.
void ModuleWriter::addFunction(std::string_view name, std::uint32_t offset) {
    functions_.insert(functions_.end(), name.begin(), name.end());
    functions_.push_back(0);
    PutBig32(functions_, offset);
    ++functionCount_;
}

void ModuleWriter::setSourceName(std::string_view name) {
    lineInfo_ = true;
    lines_.push_back(kLineRecordFile);
    PutBig32(lines_, static_cast<std::uint32_t>(name.size()));
    lines_.insert(lines_.end(), name.begin(), name.end());
}

// Call this after emitting the first instruction of the line, with the offset where it ends.
void ModuleWriter::addLine(std::uint32_t codeOffset, std::uint32_t line) {
    lineInfo_ = true;
    lines_.push_back(kLineRecordLine);
    PutBig32(lines_, codeOffset);
    PutBig32(lines_, line);
}

std::vector<std::uint8_t> ModuleWriter::finish() const {
    std::vector<std::uint8_t> table;
    // The count precedes the entries but is known only now, so the table is put together here.
    PutBig32(table, functionCount_);
    table.insert(table.end(), functions_.begin(), functions_.end());
    const std::vector<std::uint8_t> noLines;
    // Without line information the fourth section is still listed, with size 0.
    const std::vector<std::uint8_t>* sections[4] = {&code_, &constants_, &table, lineInfo_ ? &lines_ : &noLines};

    std::random_device seed;
    std::minstd_rand random(seed());
    std::vector<std::uint8_t> out(kModuleMagic, kModuleMagic + 4);
    std::uint32_t offset = 4 + 4 * 12 + 4;  // magic, four entries, terminator: code at 56
    for (std::uint32_t type = 0; type < 4; ++type) {
        const auto size = static_cast<std::uint32_t>(sections[type]->size());
        // The shift clears the low 8 bits for the type; readers mask off the random bits above.
        PutLittle32(out, (static_cast<std::uint32_t>(random()) << 8) | type);
        PutLittle32(out, offset);
        PutLittle32(out, size);
        offset += size;
    }
    PutLittle32(out, kDirectoryEnd);
    for (const auto* section : sections) out.insert(out.end(), section->begin(), section->end());
    return out;
}

} // namespace lumox
