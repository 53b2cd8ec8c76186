// The name index of a script object (internal to engine/objects). Its 128 buckets by name hash
// give the enumeration order; its table by symbol id, which doubles as the object grows, finds a
// slot by name in constant time.
#pragma once

#include "engine/objects/script_object.h"

#include <string_view>

namespace lumox {

// Builds the index from the live named slots if it does not exist yet.
void EnsureNameIndex(Engine& engine, ScriptObject* object);
// Adds a node for the slot, when the object has an index.
void NameIndexAdd(Engine& engine, ScriptObject* object, std::uint32_t slot);
// Removes the node of the slot, when the object has an index; call it before the slot loses its
// id (the slot is about to be marked deleted).
void NameIndexRemove(Engine& engine, ScriptObject* object, std::uint32_t slot);
// The live slot of symbol id, or -1. The index must exist.
std::int64_t NameIndexFindId(const ScriptObject* object, SymbolId id);
// The slot named `name`, or -1. The index must exist.
std::int64_t NameIndexFind(const Engine& engine, const ScriptObject* object, std::string_view name);
// The deleted slot at the highest position, or -1. The index must exist.
std::int64_t NameIndexLastDeleted(ScriptObject* object);
// The node at enumeration position i, or null. The index must exist.
const NameIndexNode* NameIndexAt(const ScriptObject* object, std::uint32_t i);

} // namespace lumox
