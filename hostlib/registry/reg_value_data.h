// Between script values and registry value data: a value's data read as a script value, and
// the bytes a script value packs into. Portable.
#pragma once

#include "engine/value/value.h"
#include "hostlib/registry/reg_value_codec.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumox {

struct ArrayRecord;
struct Engine;

namespace registry {

// The data read by type (ReadData) as a script value: undefined, an integer, a string or an
// array of strings.
Value DataValue(Engine& engine, std::uint32_t type, std::span<const std::uint8_t> data);

// The data a script value packs into by its kind: an integer, a float, a string, or an array
// packed element by element. None for any other kind, which leaves the data as it was.
std::optional<Bytes> DataOfValue(const Value& value);

// The stored elements of an array in index order, each as it packs (other kinds as nothing).
std::vector<PackedElement> ElementsOf(const ArrayRecord* array);

// A new array of new strings made from ANSI texts.
Value TextArray(Engine& engine, const std::vector<std::string>& texts);

} // namespace registry
} // namespace lumox
