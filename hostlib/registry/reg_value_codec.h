// The data of a registry value: what its bytes read as by the value's type, and the bytes a
// script's value packs into. Portable: no registry call happens here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumox::registry {

using Bytes = std::vector<std::uint8_t>;

// Registry type codes (winnt.h).
enum ValueType : std::uint32_t {
    kTypeNone = 0,
    kTypeString = 1,
    kTypeExpandString = 2,
    kTypeBinary = 3,
    kTypeDword = 4,
    kTypeDwordBigEndian = 5,
    kTypeLink = 6,
    kTypeMultiString = 7,
    kTypeResourceList = 8,
};

// What a value's data reads as: nothing (undefined), an integer, one ANSI text, or a list of them.
using DataReading = std::variant<std::monostate, std::int64_t, std::string, std::vector<std::string>>;

// Reads the data by type. Every read stops at the end of `data`: a text stored without its 0
// byte ends there, a list without its closing empty string ends with its last text, and a
// DWORD shorter than 4 bytes reads as nothing.
DataReading ReadData(std::uint32_t type, std::span<const std::uint8_t> data);

// One element of an array packed into data: integers take 4 bytes (the low 32 bits), floats 8
// (IEEE double), texts their ANSI bytes and a 0 byte; anything else is skipped.
using PackedElement = std::variant<std::monostate, std::int64_t, double, std::string>;

Bytes PackInteger(std::int64_t value);
Bytes PackFloat(double value);
// A text alone: its bytes without a terminating 0.
Bytes PackText(std::string_view text);
Bytes PackElements(std::span<const PackedElement> elements);

// A REG_MULTI_SZ block ends in two 0 bytes: appends only the ones missing.
void EndAsStringList(Bytes& data);

} // namespace lumox::registry
