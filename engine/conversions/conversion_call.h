// Calls toString or valueOf on a value for a conversion (internal to engine/conversions).
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct Engine;

// Objects: the method found through the prototype chain, which must be a function, or the Object
// class's invoke when there is none. Natives: their class's invoke. Other values: their tag
// class's invoke. False when nothing answered or the call failed.
bool CallConversionMethod(Engine& engine, const Value& value, SymbolId method, Value& result);

} // namespace lumox
