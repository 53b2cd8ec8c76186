// The constant pool of a module: a sequence of {tag byte, data} entries numbered from 0. Decoding
// is shared by the loader and the disassembler; loading appends the values to the engine's
// constant table.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;
struct Module;

constexpr std::size_t kMaxNameLength = 255;

struct ConstantEntry {
    ValueTag tag = TAG_UNDEFINED;  // TAG_NULL, TAG_BOOLEAN, TAG_INTEGER, TAG_STRING, TAG_DOUBLE,
                                   // TAG_SYMBOL, TAG_NATIVE (a regular expression) or TAG_NAN
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view name;                // symbol name
    const std::uint8_t* text = nullptr;   // UTF-16LE bytes of a string or a pattern
    std::uint32_t textBytes = 0;
    std::uint8_t regExpFlags = 0;
};

constexpr std::uint8_t kRegExpConstantTag = 11;

// False on an unknown tag, a truncated entry or a symbol name longer than 255 bytes.
bool DecodeConstants(const std::vector<std::uint8_t>& section, std::vector<ConstantEntry>& out);

// UTF-16LE bytes to code units (an odd last byte is ignored).
std::u16string DecodeUtf16(const std::uint8_t* bytes, std::uint32_t byteLength);

// Appends the module's constants to the engine's constant table (once per engine) and records
// the module's constant base; symbol constants are interned after "@F_" renumbering. Raises
// "Unimplemented Lumox Script bytecode" for a pool that does not decode or a regular expression
// that can not be built.
void LoadConstants(Engine& engine, Module& module);

} // namespace lumox
