// Arrays of new strings, the result shape of split, match and exec.
#pragma once

#include "engine/value/value.h"

#include <string>
#include <vector>

namespace lumox {

struct Engine;

// A new array whose element k is a new string holding texts[k].
Value NewStringArray(Engine& engine, const std::vector<std::u16string>& texts);

} // namespace lumox
