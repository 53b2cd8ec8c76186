// Test helper: the code of a compiled module as text, one function per line:
//   "f: GETARG 1; ADD2; ENTER 4; GETARG 2; GETARG 3; ADD; RET"
// Name operands show the symbol, PUSHCONST the constant (integers in decimal, strings quoted,
// doubles with %g, regular expressions /body/flags), jumps and TRY "@offset" of the target
// counted from the function's first byte.
#pragma once

#include "engine/compiler/compile_options.h"
#include "engine/compiler/compiler.h"
#include "engine/module/opcodes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lumox::compiler::testing {

// Turns a compiled module's bytes into text that a test can compare with an expected string.
// Compiled runs the compiler and hands a successful module to Listing, which has SplitModule cut
// it into sections and ConstantTexts render the pool, then walks the function table and the code.
// Directory entries are little-endian, while the function table, the code operands and the pool's
// integers and lengths are big-endian, so the two readers are not interchangeable. Offsets and
// sizes are used as read, so the module must be well formed.
struct Sections {
    std::vector<std::uint8_t> code, constants, functions, lines;
    // The directory's kind words in slot order. Which vector a slot fills depends on its position,
    // not on this value.
    std::uint32_t kinds[4] = {};
};

// The top byte is widened before its shift because a byte promotes to int, where 0x80 << 24 would
// not fit. Needs four bytes from at onwards.
inline std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

inline std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

inline Sections SplitModule(const std::vector<std::uint8_t>& module) {
    Sections s;
    std::vector<std::uint8_t>* parts[] = {&s.code, &s.constants, &s.functions, &s.lines};
    for (int i = 0; i < 4; ++i) {
        // Four header bytes come first, so the 12-byte entries start at 4, 16, 28 and 40.
        const std::size_t entry = 4 + 12 * i;
        s.kinds[i] = LittleEndian32(module, entry);
        const std::uint32_t offset = LittleEndian32(module, entry + 4);
        const std::uint32_t size = LittleEndian32(module, entry + 8);
        parts[i]->assign(module.begin() + offset, module.begin() + offset + size);
    }
    return s;
}

// The constants as display texts, in pool order.
inline std::vector<std::string> ConstantTexts(const std::vector<std::uint8_t>& pool) {
    std::vector<std::string> texts;
    // Units are read low byte first, although the length before them is big-endian. A unit from
    // 0x80 up becomes one '?', so a surrogate pair shows as two.
    const auto utf16 = [&](std::size_t at, std::uint32_t bytes) {
        std::string text;
        for (std::uint32_t i = 0; i < bytes; i += 2) {
            const unsigned unit = pool[at + i] | (pool[at + i + 1] << 8);
            text += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        return text;
    };
    // Each constant adds one text, so its place in the result is the index that code operands use.
    // A case must move at past its whole payload, or the next tag is read from the middle of data.
    for (std::size_t at = 0; at < pool.size();) {
        const int tag = pool[at++];
        switch (tag) {
        case 3: {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = (bits << 8) | pool[at + i];
            texts.push_back(std::to_string(static_cast<std::int64_t>(bits)));
            at += 8;
            break;
        }
        case 4: {
            // The length counts bytes, not characters: "ab" has length 4, and at moves on by 8.
            const std::uint32_t bytes = BigEndian32(pool, at);
            std::string text = "\"";
            text += utf16(at + 4, bytes);
            text += '"';
            texts.push_back(text);
            at += 4 + bytes;
            break;
        }
        case 5: {
            double value;
            // Copied in the host's byte order, unlike the integers. %g keeps six significant
            // digits, so 0.1234567 shows as 0.123457.
            std::memcpy(&value, &pool[at], 8);
            char text[40];
            std::snprintf(text, sizeof text, "%g", value);
            texts.push_back(text);
            at += 8;
            break;
        }
        case 10: {
            const std::string name(reinterpret_cast<const char*>(&pool[at]));
            texts.push_back(name);
            at += name.size() + 1;
            break;
        }
        case 11: {
            const int flags = pool[at];
            const std::uint32_t bytes = BigEndian32(pool, at + 1);
            std::string text = "/";
            text += utf16(at + 5, bytes);
            text += '/';
            if (flags & 1) text += 'g';
            if (flags & 2) text += 'i';
            if (flags & 4) text += 'm';
            texts.push_back(text);
            at += 5 + bytes;
            break;
        }
        default:
            // The length of an unknown constant is not known, so decoding stops here. Later
            // constants get no text, and Listing prints their index instead.
            texts.push_back("?");
            at = pool.size();
        }
    }
    return texts;
}

inline std::string Listing(const std::vector<std::uint8_t>& module) {
    const Sections s = SplitModule(module);
    const std::vector<std::string> constants = ConstantTexts(s.constants);
    struct Function { std::string name; std::uint32_t start; };
    std::vector<Function> functions;
    const std::uint32_t count = BigEndian32(s.functions, 0);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string name(reinterpret_cast<const char*>(&s.functions[at]));
        at += name.size() + 1;
        functions.push_back({name, BigEndian32(s.functions, at)});
        at += 4;
    }
    std::string out;
    for (std::size_t f = 0; f < functions.size(); ++f) {
        const std::uint32_t start = functions[f].start;
        // A function ends where the next entry starts, so the table must be in ascending code
        // order.
        const std::uint32_t end = f + 1 < functions.size() ? functions[f + 1].start : s.code.size();
        out += functions[f].name + ":";
        for (std::uint32_t pc = start; pc < end;) {
            const std::uint8_t op = s.code[pc++];
            const OpcodeInfo& info = InfoOf(op);
            out += pc - 1 == start ? " " : "; ";
            out += info.name;
            switch (info.operand) {
            case OperandKind::None: break;
            case OperandKind::Byte:
                out += ' ';
                // OP_ENTER's byte is unsigned: 0xFF shows as 255 there, but as -1 for other byte
                // operands.
                out += std::to_string(op == OP_ENTER ? s.code[pc] : static_cast<std::int8_t>(s.code[pc]));
                pc += 1;
                break;
            case OperandKind::Short:
                out += ' ';
                out += std::to_string(static_cast<std::int16_t>((s.code[pc] << 8) | s.code[pc + 1]));
                pc += 2;
                break;
            case OperandKind::Immediate:
                out += ' ';
                out += std::to_string(static_cast<std::int32_t>(BigEndian32(s.code, pc)));
                pc += 4;
                break;
            case OperandKind::Jump:
                out += " @";
                // The displacement counts from the end of the 4-byte operand. With start 100 and
                // the opcode at 110, pc is 111 here, so a displacement of 5 gives @20 and one of
                // -15 gives @0.
                out += std::to_string(pc + 4 + static_cast<std::int32_t>(BigEndian32(s.code, pc)) - start);
                pc += 4;
                break;
            case OperandKind::Symbol: case OperandKind::Constant: {
                const std::uint32_t index = BigEndian32(s.code, pc);
                out += ' ';
                out += index < constants.size() ? constants[index] : std::to_string(index);
                pc += 4;
                break;
            }
            }
        }
        out += "\n";
    }
    return out;
}

// The listing of a script, or "failed: " and the diagnostics.
inline std::string Compiled(std::string_view source, std::uint32_t flags = 0) {
    const CompileOutput output = Compile(source, "string", flags);
    return output.ok ? Listing(output.module) : "failed: " + output.messages;
}

} // namespace lumox::compiler::testing
