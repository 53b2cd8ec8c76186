// The collection points of the interpreter: after an instruction that can allocate, a collection
// runs once the bytes allocated since the last one reach the threshold, and then the debug hook is
// called; a non-zero answer stops the script with "hook break %d".
#pragma once

#include "engine/core/engine.h"

namespace lumox {

void CollectAndCallHook(Engine& engine, Value* stackTop);

inline void CollectionPoint(Engine& engine, Value* stackTop) {
    if (engine.heap.stress || engine.heap.sinceCollection >= engine.heap.threshold) {
        CollectAndCallHook(engine, stackTop);
    }
}

} // namespace lumox
