// The methods of String. Each takes the receiving string value and the native argument array
// (element 0 the count) and gives its result; indices are read only from integer arguments.
// Arguments are converted before the receiver's text is read, since a conversion may run a
// script that changes the (mutable) string.
#pragma once

#include "engine/value/value.h"

#include <string_view>

namespace lumox {

struct Engine;

using StringMethod = Value (*)(Engine& engine, const Value& self, Value* args);

// The method of that name, or null. The HTML methods are found by FindHtmlTemplate.
StringMethod FindStringMethod(std::string_view name);

// fromCharCode, also answered on the class object.
Value StringFromCharCodes(Engine& engine, Value* args);

} // namespace lumox
