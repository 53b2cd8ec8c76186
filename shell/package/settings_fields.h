// The fields of the settings record in record order, by name: the one place the order is fixed.
// The record's serialization walks this table; tools that set or list fields by name use it too.
#pragma once

#include "shell/package/settings_record.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace lumox::package {

struct SettingsField {
    enum class Kind {
        Text,      // counted text; fieldBytes is its fixed field, 0 when allocated
        Number16,  // u16
        Number32,  // u32
        Font,      // font record
        Zero32,    // reserved u32, written 0 and ignored; no member
    };

    const char* name;
    Kind kind;
    std::string SettingsRecord::*text = nullptr;
    std::uint16_t SettingsRecord::*number16 = nullptr;
    std::uint32_t SettingsRecord::*number32 = nullptr;
    FontRecord SettingsRecord::*font = nullptr;
    std::size_t fieldBytes = 0;
};

// All 46 fields in record order.
std::span<const SettingsField> settingsFields();

// The field of that name (letter case as in the record), or null; reserved fields have no name.
const SettingsField* findSettingsField(std::string_view name);

} // namespace lumox::package
