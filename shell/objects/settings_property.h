// Property accessors shared by the settings objects: a record field as an integer or a flag.
#pragma once

#include "engine/binding/class_binding.h"
#include "shell/objects/settings_writes.h"
#include "shell/package/settings_record.h"

#include <cstdint>

namespace lumox::objects {

// The record while there is one; stores of a wrong type or without a record do nothing.
template <typename Field, Field package::SettingsRecord::*F>
void GetField(PropertyCall& c) {
    if (const package::SettingsRecord* s = WritableSettings()) c.cell = Value::Integer(static_cast<std::int64_t>(s->*F));
}

template <std::uint32_t package::SettingsRecord::*F, std::uint32_t Bit, bool Inverted = false>
void GetFlag(PropertyCall& c) {
    if (const package::SettingsRecord* s = WritableSettings()) c.cell = Value::Boolean(((s->*F & Bit) != 0) != Inverted);
}

// A boolean write (booleans and integers); none for other values.
inline std::optional<bool> FlagOf(const Value& cell) {
    if (cell.tag == TAG_BOOLEAN) return cell.as.boolean != 0;
    if (cell.tag == TAG_INTEGER) return cell.as.integer != 0;
    return std::nullopt;
}

// Sets or clears a bit; true when the record exists and the value was a flag.
template <std::uint32_t package::SettingsRecord::*F, std::uint32_t Bit>
bool StoreFlag(PropertyCall& c) {
    package::SettingsRecord* s = WritableSettings();
    const std::optional<bool> on = FlagOf(c.cell);
    if (s == nullptr || !on) return false;
    s->*F = *on ? (s->*F | Bit) : (s->*F & ~Bit);
    return true;
}

} // namespace lumox::objects
