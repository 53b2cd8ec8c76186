// Plain script objects: a slot array in insertion order, scanned by symbol id. The prototype link
// is the slot named __proto__ when it holds an object. A name index (128 buckets by name hash)
// is built on first access by string key or enumeration, or when the object passes
// kNameIndexSlots slots, and kept up to date afterwards. Beside the buckets, which give the
// enumeration order, the index keeps a table of its nodes by symbol id that doubles as the object
// grows, so that a lookup, a put or a delete by name costs the same at any size.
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
constexpr std::uint32_t kNameIndexSlots = 32;  // an object this big gets its index at once

struct PropertySlot {
    SymbolId id;
    Value value;
    std::uint32_t flags;  // always 0
};

struct NameIndexNode {
    NameIndexNode* next;
    NameIndexNode** link; // the pointer that points at this node: its bucket head or the previous next
    char* name;           // a collected copy of the symbol's name
    std::uint32_t length;
    std::uint32_t slot;
};

// An entry of the table by symbol id: the node with its slot's id and position beside it, so that
// a look-up reads only the table.
struct NameIndexEntry {
    NameIndexNode* node; // null = empty
    SymbolId id;
    std::uint32_t slot;
};

// The rest of a name index, beside the bucket heads.
struct NameIndexState {
    std::uint32_t bucketCounts[kNameIndexBuckets]; // nodes per bucket
    NameIndexEntry* byId;       // nodes by their slot's symbol id: open addressing
    std::uint32_t byIdCapacity; // a power of two, at least twice nodeCount
    std::uint32_t nodeCount;
    std::uint32_t freeBound;    // no deleted slot lies at or above this position
    // The last node that enumeration returned, to continue from there; null when unknown.
    const NameIndexNode* cursorNode;
    std::uint32_t cursorPosition;
    std::uint32_t cursorBucket;
};

struct ScriptObject {
    NameIndexNode** nameIndex;   // 128 bucket heads, null until first needed
    NameIndexState* indexState;  // made with the index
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
