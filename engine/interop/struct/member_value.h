// Reading and writing scalar member elements in structure bytes. The values are plain C++: the
// binding maps them to and from script values. Every access is bounded by the buffer, so a
// layout that does not fit the bytes reads nothing and writes nothing.
#pragma once

#include "engine/interop/struct/struct_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace lumox::interop {

// A Boolean member reads as a boolean whose payload is the stored 32-bit word.
struct BooleanWord {
    std::uint32_t word = 0;
    bool operator==(const BooleanWord&) const = default;
};

// What a scalar element reads as: integers (sign- or zero-extended), doubles, Boolean words.
using ScalarValue = std::variant<std::int64_t, double, BooleanWord>;
// What ToNumber gave for a value being stored: an integer or a double (NaN included).
using NumberValue = std::variant<std::int64_t, double>;

// The element of a scalar kind at `offset` of `bytes`; nullopt for pointer and structure kinds
// or when the element does not fit the bytes.
std::optional<ScalarValue> readScalar(std::span<const std::uint8_t> bytes, std::size_t offset,
                                      std::uint32_t kind);

// Stores `value` into the element: integer kinds and Boolean take integers only (truncated to
// the width; Boolean stores 1 or 0), float and double take either. False when the value is
// ignored (wrong number type, not a scalar kind, does not fit the bytes).
bool writeScalar(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t kind,
                 const NumberValue& value);

// The bytes of a member up to the first NUL or its total size: a char array's text (ANSI).
std::string memberText(std::span<const std::uint8_t> bytes, std::size_t base, const MemberLayout& member);

} // namespace lumox::interop
