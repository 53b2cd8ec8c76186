// Element-level work on arrays for the methods that move elements (reverse, unshift, splice,
// sort) and for length changes: the stored elements are read out, and written back under their
// new indices.
#pragma once

#include "engine/arrays/array_record.h"

#include <cstdint>
#include <vector>

namespace lumox {

struct Engine;

struct StoredElement {
    std::uint64_t index;
    Value value;
};

// Every stored element, by ascending index (holes left out).
std::vector<StoredElement> StoredElements(const ArrayRecord* array);

// Makes elements (ascending, each index once) the array's only elements; the length is kept.
void ReplaceElements(Engine& engine, ArrayRecord* array, const std::vector<StoredElement>& elements);

// Sets the length; a shorter length discards every element at or beyond it.
void SetArrayLength(Engine& engine, ArrayRecord* array, std::uint64_t length);

} // namespace lumox
