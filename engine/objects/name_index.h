// The lazy name index of a script object (internal to engine/objects): name text -> slot number.
#pragma once

#include "engine/objects/script_object.h"

#include <string_view>

namespace lumox {

// Builds the index from the live named slots if it does not exist yet.
void EnsureNameIndex(Engine& engine, ScriptObject* object);
// Adds a node for the slot, when the object has an index.
void NameIndexAdd(Engine& engine, ScriptObject* object, std::uint32_t slot);
// Removes the node of the slot, when the object has an index; call it before the slot loses its id.
void NameIndexRemove(Engine& engine, ScriptObject* object, std::uint32_t slot);
// The slot named `name`, or -1. The index must exist.
std::int64_t NameIndexFind(const ScriptObject* object, std::string_view name);
// The node at enumeration position i, or null. The index must exist.
const NameIndexNode* NameIndexAt(const ScriptObject* object, std::uint32_t i);

} // namespace lumox
