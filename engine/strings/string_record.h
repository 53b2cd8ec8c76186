// Script strings: mutable records of UTF-16 code units. A heap string owns its characters (a
// collected block) and index assignment changes it in place, so every value sharing the record
// sees the change. A STATIC string's characters belong to a literal or a module's constant pool:
// the collector does not trace them and index assignment refuses to change them.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumox {

struct Engine;
struct ScriptObject;

constexpr std::uint32_t kStringStatic = 1u;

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

} // namespace lumox
