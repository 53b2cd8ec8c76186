// Name resolution through the with-objects of a frame (LOADVAR, SETVAR, DELVAR): each with-object
// is tried in the order it was entered before the global of the name.
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct Engine;
struct WithList;

// The first with-object that has the name supplies its value; false when none has it.
bool LoadFromWith(Engine& engine, WithList* list, SymbolId id, Value& out, Value* stackTop);
// The first with-object that has the name receives x; false when none has it.
bool StoreIntoWith(Engine& engine, WithList* list, SymbolId id, const Value& x, Value* stackTop);
// The first with-object that is an object and has the name loses its own property.
void DeleteFromWith(Engine& engine, WithList* list, SymbolId id);

// Warns "Warning: using undefined variable" for an undefined global when the engine's warn flag
// is set.
void WarnIfUndefinedGlobal(Engine& engine, const Value& value, SymbolId id);
constexpr std::uint32_t kEngineWarnUndefined = 0x4;

} // namespace lumox
