// Array.sort: the values of all stored elements are merge-sorted (stable) and stored back at
// indices 0, 1, 2 ... of the existing nodes; holes are squeezed out and the length is kept.
#pragma once

#include "engine/value/value.h"

namespace lumox {

struct ArrayRecord;
struct Engine;

// compare: a script or native function, or null for the default order (undefined last, the
// others by their ToString). A comparison that fails counts as "equal".
void SortArray(Engine& engine, ArrayRecord* array, const Value* compare);

} // namespace lumox
