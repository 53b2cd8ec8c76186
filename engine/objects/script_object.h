// Plain script objects: a slot array in insertion order, scanned by symbol id. The prototype link
// is the slot named __proto__ when it holds an object. A name index (128 buckets by name hash)
// is built on first access by string key or enumeration and kept up to date afterwards.
#pragma once

#include "engine/value/value.h"

#include <cstdint>

namespace lumox {

struct Engine;

constexpr SymbolId kDeletedSlot = -1;
// A slot appended by an integer key beyond the slot count. It has no name: name lookups, the
// prototype link, the name index and enumeration pass it by; only its position reaches it.
constexpr SymbolId kUnnamedSlot = -2;
constexpr std::uint32_t kNameIndexBuckets = 128;

struct PropertySlot {
    SymbolId id;
    Value value;
    std::uint32_t flags;  // always 0
};

struct NameIndexNode {
    NameIndexNode* next;
    char* name;           // a collected copy of the symbol's name
    std::uint32_t length;
    std::uint32_t slot;
};

struct ScriptObject {
    NameIndexNode** nameIndex;   // 128 bucket heads, null until first needed
    std::uint32_t* bucketCounts; // nodes per bucket, made with the index
    std::uint32_t slotCount;
    PropertySlot* slots;
};

// An empty object: no slots, no name index, no prototype.
ScriptObject* NewObject(Engine& engine);

// Get follows the prototype chain (a cycle ends the search); put and delete touch the object
// itself only.
bool ObjectGet(const Engine& engine, const ScriptObject* object, SymbolId id, Value& out);
void ObjectPut(Engine& engine, ScriptObject* object, SymbolId id, const Value& value);
void ObjectDelete(Engine& engine, ScriptObject* object, SymbolId id);

// The [] operators: an integer key is a slot position, a string key a name, a symbol key a symbol.
bool ObjectGetByKey(Engine& engine, const ScriptObject* object, const Value& key, Value& out);
void ObjectPutByKey(Engine& engine, ScriptObject* object, const Value& key, const Value& value);
void ObjectDeleteByKey(Engine& engine, ScriptObject* object, const Value& key);

// The i-th name in name-index order (bucket by bucket, newest first in a bucket), as a new heap
// string; false past the last name.
bool ObjectEnumName(Engine& engine, ScriptObject* object, std::uint32_t i, Value& out);

} // namespace lumox
