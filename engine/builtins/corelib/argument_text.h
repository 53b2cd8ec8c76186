// The text of a native's argument: a string's own units, anything else through ToString.
#pragma once

#include "engine/value/value.h"

#include <string>

namespace lumox {

struct Engine;

std::u16string ArgumentText(Engine& engine, const Value& value);

} // namespace lumox
