// The classes that generated code needs beyond the corelib: array literals construct through the
// global `Array` with a negative count (the arguments are the elements), regular-expression
// literals through the RegExp class, and every array and string method goes through the tag
// classes Array and String. (`Object`, which object literals and the arguments object need, is
// the full class of engine/builtins/object.)
#pragma once

#include "engine/builtins/array/array_class.h"
#include "engine/builtins/regexp/regexp_class.h"
#include "engine/builtins/string/string_class.h"

namespace lumox {

// Fills the Array, String and RegExp entries of the process-wide class registration list that
// are still empty.
void RegisterCoreClasses();

} // namespace lumox
