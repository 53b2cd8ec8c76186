/*
 * Decodes a section of tagged entries into ConstantEntry records and turns these into values in
 * the engine's constant table. The records point into the section's bytes instead of copying them,
 * so the section must stay unchanged while they are in use. LoadConstants decodes the whole pool
 * and reserves room before it appends anything, so a malformed pool is refused with the table
 * untouched. Building a value can still fail later, and then the old count is put back.
 */
#include "engine/module/constant_pool.h"

#include "engine/core/engine.h"
#include "engine/heap/system_memory.h"
#include "engine/module/anonymous_names.h"
#include "engine/module/bad_bytecode.h"
#include "engine/module/byte_reader.h"
#include "engine/module/module.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <cstring>

namespace lumox {

namespace {

constexpr std::uint32_t kConstantStep = 1024;

// Fills only the fields that belong to the tag. A failed entry may be half filled; DecodeConstants
// drops it.
bool DecodeEntry(ByteReader& reader, ConstantEntry& entry) {
    std::uint8_t tag = 0;
    if (!reader.readU8(tag)) return false;
    switch (tag) {
    case TAG_NULL:
    case TAG_NAN:
        entry.tag = static_cast<ValueTag>(tag);
        return true;
    case TAG_BOOLEAN: {
        std::uint8_t b = 0;
        if (!reader.readU8(b)) return false;
        entry.tag = TAG_BOOLEAN;
        entry.boolean = b != 0;
        return true;
    }
    case TAG_INTEGER: {
        std::uint64_t bits = 0;
        if (!reader.readBigU64(bits)) return false;
        entry.tag = TAG_INTEGER;
        entry.integer = static_cast<std::int64_t>(bits);
        return true;
    }
    case TAG_DOUBLE:
        entry.tag = TAG_DOUBLE;
        return reader.readLittleDouble(entry.real);
    case TAG_STRING:
        entry.tag = TAG_STRING;
        return reader.readBigU32(entry.textBytes) && reader.readBytes(entry.textBytes, entry.text);
    case TAG_SYMBOL:
        entry.tag = TAG_SYMBOL;
        return reader.readCString(kMaxNameLength, entry.name);
    case kRegExpConstantTag:
        // Regular expressions have their own tag byte in the pool but are kept as TAG_NATIVE,
        // which ValueOf handles in its default case.
        entry.tag = TAG_NATIVE;
        return reader.readU8(entry.regExpFlags) && reader.readBigU32(entry.textBytes) &&
               reader.readBytes(entry.textBytes, entry.text);
    default:
        // Entries carry no common length, so nothing after an unknown tag could be found.
        return false;
    }
}

// Grows in whole steps: with capacity 1024, 1000 constants in use and 100 to add, the new capacity
// is 2048. The table may move, so pointers into it must not be kept across this call.
void ReserveConstants(Engine& engine, std::size_t count) {
    if (engine.constantCount + count <= engine.constantCapacity) return;
    std::size_t capacity = engine.constantCapacity;
    while (capacity < engine.constantCount + count) capacity += kConstantStep;
    // Keeps the table's size in bytes within 32 bits, so the cast of the capacity below loses
    // nothing.
    if (capacity > 0xFFFFFFFFu / sizeof(Value)) RaiseBadBytecode(engine);
    engine.constants = static_cast<Value*>(SystemRealloc(&engine, engine.constants, sizeof(Value) * capacity));
    engine.constantCapacity = static_cast<std::uint32_t>(capacity);
}

// A STATIC string whose characters belong to the constant table.
Value StaticStringConstant(Engine& engine, const ConstantEntry& entry) {
    // textBytes counts bytes, so 5 bytes give 2 units and the odd one is ignored.
    const std::uint32_t units = entry.textBytes / 2;
    auto* chars = static_cast<char16_t*>(SystemAlloc(&engine, sizeof(char16_t) * std::size_t{units}));
    // Recorded before the string is made, so the buffer is already listed if NewStaticString
    // throws.
    engine.modules.constantTexts.push_back(chars);
    for (std::uint32_t i = 0; i < units; ++i) {
        chars[i] = static_cast<char16_t>(entry.text[2 * i] | entry.text[2 * i + 1] << 8);
    }
    return Value::String(NewStaticString(engine, chars, units));
}

Value ValueOf(Engine& engine, const ConstantEntry& entry, std::uint32_t anonymousBase) {
    switch (entry.tag) {
    case TAG_NULL: return Value::Null();
    case TAG_NAN: return Value::NaN();
    case TAG_BOOLEAN: return Value::Boolean(entry.boolean);
    case TAG_INTEGER: return Value::Integer(entry.integer);
    case TAG_DOUBLE: return Value::Number(entry.real);
    case TAG_STRING: return StaticStringConstant(engine, entry);
    // With an anonymous base of 40, "@F_2" is interned as "@F_42".
    case TAG_SYMBOL: return Value::Symbol(Intern(engine, RenumberAnonymous(entry.name, anonymousBase)));
    default: {
        Value regExp;
        const std::u16string pattern = DecodeUtf16(entry.text, entry.textBytes);
        RegExpFactory factory = engine.modules.regExpFactory;
        if (factory == nullptr || !factory(engine, pattern, entry.regExpFlags, regExp)) RaiseBadBytecode(engine);
        return regExp;
    }
    }
}

} // namespace

bool DecodeConstants(const std::vector<std::uint8_t>& section, std::vector<ConstantEntry>& out) {
    ByteReader reader(section.data(), section.size());
    while (!reader.atEnd()) {
        ConstantEntry entry;
        // Entries decoded before the bad one stay in out; the disassembler lists them.
        if (!DecodeEntry(reader, entry)) return false;
        out.push_back(entry);
    }
    return true;
}

std::u16string DecodeUtf16(const std::uint8_t* bytes, std::uint32_t byteLength) {
    std::u16string text(byteLength / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return text;
}

void LoadConstants(Engine& engine, Module& module) {
    if (module.loadedInto == &engine) return;
    std::vector<ConstantEntry> entries;
    if (!DecodeConstants(module.constants, entries)) RaiseBadBytecode(engine);
    ReserveConstants(engine, entries.size());
    const std::uint32_t base = engine.constantCount;
    // Read once, so all symbols of the module shift by the same amount.
    const std::uint32_t anonymousBase = engine.anonymousFunctionCounter;
    try {
        for (const ConstantEntry& entry : entries) {
            // The table is a root of the collector: a cell counts only once it holds its value.
            const Value value = ValueOf(engine, entry, anonymousBase);
            engine.constants[engine.constantCount++] = value;
        }
    } catch (...) {
        // Lowering the count takes the values added so far out of the table. The module's own
        // fields are set only after the loop, so it does not count as loaded.
        engine.constantCount = base;
        throw;
    }
    module.loadedInto = &engine;
    module.constantBase = base;
    module.constantCount = static_cast<std::uint32_t>(entries.size());
    module.anonymousBase = anonymousBase;
}

} // namespace lumox
