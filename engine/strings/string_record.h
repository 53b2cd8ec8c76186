// Script strings: mutable records of UTF-16 code units. A heap string's characters are a collected
// block and index assignment changes it in place, so every value sharing the record sees the
// change. A STATIC string's characters belong to a literal or a module's constant pool: the
// collector does not trace them and index assignment refuses to change them.
//
// Appending to a string reuses the free room of its block when it can: the new record shares the
// block, whose first units are the old string's, and writes only the appended units after them,
// so a string built by repeated appends costs time linear in its length. A record whose block may
// be shared (SHARED) copies its units into a block of its own before index assignment writes
// them, so no other string ever sees the change; the one record that may append into the free
// room (TAIL_OWNER) is the longest of those sharing the block.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumox {

struct Engine;
struct ScriptObject;

constexpr std::uint32_t kStringStatic = 1u;
constexpr std::uint32_t kStringShared = 2u;     // the block may hold other records' units too
constexpr std::uint32_t kStringTailOwner = 4u;  // may append into the block's free room

struct StringRecord {
    std::uint32_t flags;
    char16_t* chars;        // not NUL-terminated; may be null when length is 0
    std::uint32_t length;
    ScriptObject* properties; // null until a script stores a property on the string

    bool isStatic() const { return (flags & kStringStatic) != 0; }
    std::u16string_view view() const { return {chars, length}; }
};

// A heap string of `length` units, contents undefined.
StringRecord* NewString(Engine& engine, std::uint32_t length);
// A STATIC string over characters owned by someone else (kept alive by the owner).
StringRecord* NewStaticString(Engine& engine, const char16_t* chars, std::uint32_t length);

// Conversions between script strings and host text.
Value StringFromWide(Engine& engine, std::u16string_view text);
Value StringFromAnsi(Engine& engine, const char* text, std::size_t byteLength);
inline Value StringFromAnsi(Engine& engine, std::string_view text) {
    return StringFromAnsi(engine, text.data(), text.size());
}
// The text of a string value (ANSI in the system code page / UTF-16); other values give "".
std::string StringToAnsi(const Value& value);
std::u16string StringToWide(const Value& value);

// Unit-by-unit comparison as unsigned 16-bit numbers, a prefix ordering first: <0, 0 or >0.
int CompareStrings(std::u16string_view a, std::u16string_view b);

// A new heap string holding a followed by b.
Value ConcatStrings(Engine& engine, std::u16string_view a, std::u16string_view b);
// The same with a string record first: the result may share a's block (see above).
Value AppendToString(Engine& engine, StringRecord* a, std::u16string_view b);
// Gives a heap string a block of its own, of room for at least `length` units, before its units
// are written; the units it has are kept.
void MakeStringWritable(Engine& engine, StringRecord* s, std::uint32_t length);

} // namespace lumox
