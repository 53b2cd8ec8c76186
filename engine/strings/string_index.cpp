/*
 * Checks an index's tag and range before touching a string's units. A write settles the unit
 * first, then the index, then has MakeStringWritable provide a block that no other record uses,
 * and only then stores.
 */
#include "engine/strings/string_index.h"

#include "engine/core/engine.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/heap/heap.h"
#include "engine/strings/string_record.h"

namespace lumox {

bool StringGetElement(Engine& engine, const StringRecord* s, const Value& index, Value& out) {
    out = Value::Undefined();
    if (index.tag != TAG_INTEGER) {
        Warn(engine, warning::kInvalidIndex);
        return false;
    }
    if (index.as.integer < 0 || static_cast<std::uint64_t>(index.as.integer) >= s->length) {
        Warn(engine, warning::kStringIndexOutOfRange);
        return false;
    }
    out = Value::Integer(static_cast<std::uint16_t>(s->chars[index.as.integer]));
    return true;
}

void StringSetElement(Engine& engine, StringRecord* s, const Value& index, const Value& value) {
    if (s->isStatic()) {
        Warn(engine, warning::kStaticString);
        return;
    }
    char16_t unit;
    if (value.tag == TAG_INTEGER) {
        // The mask keeps one byte: 321 (0x141) stores 0x41, and -1 stores 0xFF.
        unit = static_cast<char16_t>(static_cast<std::uint64_t>(value.as.integer) & 0xFFu);
    } else if (value.tag == TAG_STRING && value.as.string->length > 0) {
        // Read before the block can be replaced, since value may be the very string being written.
        unit = value.as.string->chars[0];
    } else {
        // An empty string has no first unit to store.
        Warn(engine, warning::kNonCharacter);
        return;
    }
    if (index.tag != TAG_INTEGER || index.as.integer < 0) {
        Warn(engine, warning::kInvalidIndex);
        return;
    }
    const auto i = static_cast<std::uint64_t>(index.as.integer);
    if (i >= kMaxBlockSize / sizeof(char16_t)) RaiseError(engine, "Out of memory");
    // Writing at 5 in a string of length 2 asks for 6 units. s->length is still 2 afterwards, so
    // the loop below puts spaces in 2 to 5 before unit 5 is overwritten.
    MakeStringWritable(engine, s, i >= s->length ? static_cast<std::uint32_t>(i + 1) : s->length);
    if (i >= s->length) {
        const auto length = static_cast<std::uint32_t>(i + 1);
        for (std::uint32_t k = s->length; k < length; ++k) s->chars[k] = u' ';
        s->length = length;
    }
    s->chars[i] = unit;
}

} // namespace lumox
