// The generic property paths of the instructions: v.name reads and v.name = x writes on any value.
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct Engine;
struct ScriptObject;

// Natives ask their class first, then their own property object (or the class prototype);
// objects use ObjectGet; strings, arrays, functions, booleans and numbers ask their tag class
// and fall back to their property object and the class prototype. Undefined, null and symbols
// have no properties. out is undefined when nothing was found.
bool GetProperty(Engine& engine, const Value& value, SymbolId id, Value& out);
// The write path; what cannot be stored gives a warning and stores nothing.
void SetProperty(Engine& engine, const Value& value, SymbolId id, const Value& x);

// The property object of a string, an array or a function (null for other values). With create,
// a missing one is made empty with the tag class's prototype as its __proto__.
ScriptObject* PropertyObjectOf(Engine& engine, const Value& value, bool create);

} // namespace lumox
