// RegValue: a free-standing registry value (name, type, data) that scripts read from keys and
// write to them.
#pragma once

#include "engine/value/value.h"
#include "hostlib/registry/reg_value_codec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumox {

struct Engine;

struct RegValueRecord {
    std::optional<std::string> name;         // none: the key's default value
    std::uint32_t type = registry::kTypeString;
    std::optional<registry::Bytes> data;     // none until data is set or read
};

void RegisterRegValueClass(Engine& engine);

// A new RegValue object holding `record`; null when the class is not bound.
Value NewRegValueObject(Engine& engine, RegValueRecord record);
// The record of a RegValue object; null for any other value.
const RegValueRecord* RegValueOf(const Value& value);

} // namespace lumox
