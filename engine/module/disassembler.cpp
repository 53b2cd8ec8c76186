/*
 * Turns the bytes of a module into a text listing of section sizes, constants, code by function,
 * and line records. The constants are decoded before the code is listed, because operands are
 * shown with the constant they refer to. Only a module that does not parse makes the call fail. A
 * constant pool, function table or line section that does not decode gets a note in the listing,
 * which goes on with what could be read.
 */
#include "engine/module/disassembler.h"

#include "engine/module/byte_reader.h"
#include "engine/module/constant_pool.h"
#include "engine/module/function_table.h"
#include "engine/module/instruction_reader.h"
#include "engine/module/line_info.h"
#include "engine/module/module.h"
#include "engine/module/opcodes.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace lumox {

namespace {

void Append(std::string& out, const char* format, auto... args) {
    // One call adds at most 511 characters; snprintf cuts longer text. Strings joined to out
    // directly have no such limit.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    out += buffer;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Bytes are taken as unsigned so that 0xE9 prints as \xE9 and not as a sign-extended number.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Utf16Text(const ConstantEntry& entry) {
    std::string text;
    // Units are converted one at a time, so a character outside the basic plane shows as the two
    // escapes of its surrogates.
    for (char16_t unit : DecodeUtf16(entry.text, entry.textBytes)) {
        if (unit < 0x80) {
            text += static_cast<char>(unit);
        } else {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
            text += escape;
        }
    }
    return text;
}

std::string ConstantText(const ConstantEntry& entry) {
    char buffer[64];
    switch (entry.tag) {
    case TAG_NULL: return "null";
    case TAG_NAN: return "NaN";
    case TAG_BOOLEAN: return entry.boolean ? "boolean true" : "boolean false";
    case TAG_INTEGER:
        std::snprintf(buffer, sizeof buffer, "integer %lld", static_cast<long long>(entry.integer));
        return buffer;
    case TAG_DOUBLE:
        // 17 significant digits are enough to tell any two doubles apart; 0.1 shows as
        // 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "double %.17g", entry.real);
        return buffer;
    case TAG_STRING: return "string " + Quoted(Utf16Text(entry));
    case TAG_SYMBOL: return "symbol " + std::string(entry.name);
    // Regular expressions arrive here as TAG_NATIVE. Flags 5 have bits 1 and 4 set and give "gm".
    default: {
        std::string flags;
        if (entry.regExpFlags & 1) flags += 'g';
        if (entry.regExpFlags & 2) flags += 'i';
        if (entry.regExpFlags & 4) flags += 'm';
        return "regexp /" + Utf16Text(entry) + "/" + flags;
    }
    }
}

std::string OperandText(std::uint8_t opcode, std::int64_t operand, std::uint32_t next,
                        const std::vector<ConstantEntry>& constants) {
    char buffer[64];
    switch (InfoOf(opcode).operand) {
    case OperandKind::None: return "";
    case OperandKind::Symbol:
    case OperandKind::Constant: {
        std::snprintf(buffer, sizeof buffer, " %lld", static_cast<long long>(operand));
        std::string text = buffer;
        // The index comes from the code bytes, so it may be negative or past the end; both get a
        // note instead of a lookup.
        if (operand >= 0 && operand < static_cast<std::int64_t>(constants.size())) {
            const ConstantEntry& entry = constants[static_cast<std::size_t>(operand)];
            text += entry.tag == TAG_SYMBOL ? "  ; " + std::string(entry.name) : "  ; " + ConstantText(entry);
        } else {
            text += "  ; no such constant";
        }
        return text;
    }
    case OperandKind::Jump:
        // Jumps count from the following instruction: with next at 0x20, operand -5 prints as "-5
        // ; -> 001B".
        std::snprintf(buffer, sizeof buffer, " %+lld  ; -> %04llX", static_cast<long long>(operand),
                      static_cast<long long>(next + operand));
        return buffer;
    default:
        std::snprintf(buffer, sizeof buffer, " %lld", static_cast<long long>(operand));
        return buffer;
    }
}

void ListCode(std::string& out, const std::vector<std::uint8_t>& code, std::uint32_t start, std::uint32_t end,
              const std::vector<ConstantEntry>& constants) {
    // The reader sees only this function's bytes, so its offsets start at 0 and start is added
    // back for display. An operand that would run past the function's end counts as truncated.
    ByteReader reader(code.data() + start, end - start);
    while (!reader.atEnd()) {
        DecodedInstruction instruction;
        const bool ok = ReadInstruction(reader, instruction);
        const std::uint32_t offset = start + instruction.offset;
        const std::uint8_t opcode = instruction.opcode;
        // Tested before ok, so an unknown byte is listed as data and the listing goes on after it.
        // The loop relies on ReadInstruction having consumed that byte.
        if (!IsOpcode(opcode)) {
            Append(out, "  %04X  .byte 0x%02X\n", offset, opcode);
            continue;
        }
        const OpcodeInfo& info = InfoOf(opcode);
        if (!ok) {
            Append(out, "  %04X  %.*s  ; truncated operand\n", offset, static_cast<int>(info.name.size()), info.name.data());
            return;
        }
        Append(out, "  %04X  %.*s%s\n", offset, static_cast<int>(info.name.size()), info.name.data(),
               OperandText(opcode, instruction.operand, start + instruction.next, constants).c_str());
    }
}

// Lets the unique_ptr release the module through FreeModule on each way out, exceptions included.
struct ModuleDeleter {
    void operator()(Module* m) const { FreeModule(m); }
};

} // namespace

bool DisassembleModule(const void* bytes, std::size_t length, std::string& out) {
    std::unique_ptr<Module, ModuleDeleter> module(ParseModule(bytes, length));
    // out is cleared only after this test, so a failed call leaves the caller's text alone.
    if (module == nullptr) return false;
    out.clear();
    Append(out, "code %zu bytes, constants %zu bytes, function table %zu bytes, line information %s\n",
           module->code.size(), module->constants.size(), module->functions.size(),
           module->hasLineSection ? (std::to_string(module->lines.size()) + " bytes").c_str() : "none");

    std::vector<ConstantEntry> constants;
    // Entries read before a failure are kept and listed. Their names and texts point into
    // module->constants, which lives until the function returns.
    const bool constantsOk = DecodeConstants(module->constants, constants);
    out += "constants:\n";
    for (std::size_t i = 0; i < constants.size(); ++i) Append(out, "  %4zu  %s\n", i, ConstantText(constants[i]).c_str());
    if (!constantsOk) out += "  ; the pool does not decode beyond this point\n";

    std::vector<FunctionEntry> table;
    const auto codeSize = static_cast<std::uint32_t>(module->code.size());
    if (!DecodeFunctionTable(module->functions, codeSize, table)) {
        out += "; the function table does not decode\n";
        // Without a usable table the whole code is listed as one function; the second entry only
        // marks its end.
        table = {{".code", 0}, {"", codeSize}};
    }
    // A function ends where the next entry begins, so the last entry is just an end mark: offsets
    // 0, 12 and 30 give two functions. Writing i + 1 < size also keeps an empty table from
    // wrapping below zero.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        Append(out, "function %s (offset %04X)\n", std::string(table[i].name).c_str(), table[i].offset);
        ListCode(out, module->code, table[i].offset, table[i + 1].offset, constants);
    }

    if (module->hasLineSection) {
        LineInfo lines;
        const bool linesOk = DecodeLineInfo(module->lines, lines);
        out += "lines:\n";
        if (lines.hasSourceName) out += "  source " + Quoted(lines.sourceName) + "\n";
        // Records decoded before a failure are still printed, followed by the note below.
        for (const LineRecord& record : lines.records) Append(out, "  %04X  line %u\n", record.codeOffset, record.line);
        if (!linesOk) out += "  ; the line information does not decode beyond this point\n";
    }
    return true;
}

} // namespace lumox
