// Script arrays: sparse elements hashed by index into 127 buckets, a 64-bit length, and deletion
// that closes the gap. Elements stored from index 0 upward without a gap live in a dense block
// instead, so the common array costs no bucket scan.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <vector>

namespace lumox {

struct Engine;
struct ScriptObject;

constexpr std::uint32_t kArrayBuckets = 127;

struct ArrayNode {
    std::uint64_t index;
    Value* value;   // a separately allocated cell
    ArrayNode* next;
};

struct ArrayRecord {
    std::uint64_t length;
    ArrayNode** buckets;                // the element table: 127 heads, null until the first store;
                                        // bucket = index % 127, newest node first
    ScriptObject* properties;           // null until a script stores a property on the array
    // The dense part: elements 0 .. denseCount - 1, all present, in one collected block. An array
    // filled from 0 upward never touches the element table; no node has an index below
    // denseCount. Code outside engine/arrays reads elements through ArrayGet only.
    Value* dense;
    std::uint32_t denseCount;
    std::uint32_t denseCapacity;
};

ArrayRecord* NewArray(Engine& engine);

// The element at index, or undefined (false) when none is stored.
bool ArrayGet(const ArrayRecord* array, std::uint64_t index, Value& out);
// Replaces the element at index; the length becomes index + 1 when index >= length.
void ArrayPut(Engine& engine, ArrayRecord* array, std::uint64_t index, const Value& value);
// Drops every element; the length and the property object stay.
void ArrayClear(Engine& engine, ArrayRecord* array);
// The indexes of every stored element, ascending (holes are left out).
void ArrayPresentIndexes(const ArrayRecord* array, std::vector<std::uint64_t>& out);
// Removes element k (k < length) and renumbers every element above it down by one; the length
// drops by one. Does nothing when k >= length.
void ArrayRemoveShift(Engine& engine, ArrayRecord* array, std::uint64_t k);

} // namespace lumox
