// Small helpers the primitive classes share: the value of a global (the class object's valueOf)
// and a static-text string result.
#pragma once

#include "engine/value/value.h"

#include <string_view>

namespace lumox {

struct Engine;

// The current value of the global `name`.
Value GlobalValue(Engine& engine, std::string_view name);
// A new string of ANSI text.
Value TextValue(Engine& engine, std::string_view text);

// The toString text of the primitive classes' class objects.
inline constexpr std::string_view kClassObjectText = "[type Function]";

} // namespace lumox
