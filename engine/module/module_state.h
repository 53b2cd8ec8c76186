// What the engine keeps for the modules loaded into it (engine/module): the characters of
// constant-pool strings, which belong to the constant table and live as long as the engine, and
// the factory that turns regular-expression constants into RegExp objects.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;

// Builds the RegExp object of a constant (flags: 1 global, 2 ignore case, 4 multi-line); false
// when the pattern can not be compiled. Installed by the RegExp class's registration.
using RegExpFactory = bool (*)(Engine& engine, std::u16string_view pattern, std::uint8_t flags, Value& out);

struct ModuleState {
    ModuleState() = default;
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;
    ~ModuleState() {
        for (void* text : constantTexts) std::free(text);
    }

    std::vector<void*> constantTexts;  // system memory (malloc), freed with the engine
    RegExpFactory regExpFactory = nullptr;
};

} // namespace lumox
