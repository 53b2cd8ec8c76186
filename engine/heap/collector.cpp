// A full collection: mark from the roots, then sweep.
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/heap/marker.h"
#include "engine/pins/pin.h"
#include "engine/value/with_list.h"

namespace lumox {

namespace {

void MarkWithList(Engine& engine, void* block) {
    if (block == nullptr) return;
    MarkBlock(block);
    const auto* list = static_cast<const WithList*>(block);
    for (std::uint32_t i = 0; i < list->count; ++i) MarkValue(engine, list->values()[i]);
}

// The live cells lie above the top, up to the stack's highest cell. Scanning upward, a TAG_FRAME
// cell is the lowest of a frame's four header cells; the next one holds the with-object list.
void MarkStack(Engine& engine, Value* stackTop) {
    if (engine.stackCells == nullptr) return;
    Value* const base = engine.stackBase();
    for (Value* cell = stackTop + 1; cell <= base; ++cell) {
        if (cell->tag == TAG_FRAME && cell + 3 <= base) {
            // The lowest header cell holds the frame's FunctionCode (engine/vm/frame.h): running
            // code stays alive even when no variable refers to its function any more.
            if (cell->as.pointer != nullptr) MarkBlock(cell->as.pointer);
            MarkWithList(engine, cell[1].as.pointer);
            cell += 3;
            continue;
        }
        MarkValue(engine, *cell);
    }
}

} // namespace

void Collect(Engine& engine, Value* stackTop) {
    ++engine.heap.collections;
    for (std::uint32_t i = 0; i < engine.constantCount; ++i) MarkValue(engine, engine.constants[i]);
    for (std::uint32_t i = 0; i < engine.globals.count; ++i) MarkValue(engine, engine.globals.cells[i]);
    for (NativeClass* cls : engine.tagClasses) MarkClass(engine, cls);
    for (Pin* pin = engine.pins; pin != nullptr; pin = pin->next) MarkValue(engine, pin->value);
    // The host reads the last result after a run has ended and collected.
    MarkValue(engine, engine.lastResult);
    MarkStack(engine, stackTop != nullptr ? stackTop : engine.stackTop);
    TraceMarked(engine);
    Sweep(engine);
    // Each collection walks every live record, so a heap that holds more than twice the threshold
    // waits until half as much as it holds has been allocated: with a fixed step a growing heap
    // would cost time quadratic in its size, and half (not all) keeps the garbage a big heap can
    // pile up to half its size. Below that nothing changes.
    HeapState& heap = engine.heap;
    const std::size_t half = (heap.totalBytes - heap.freeBytes) / 2;
    heap.threshold = half > kCollectThreshold ? half : kCollectThreshold;
}

void MaybeCollect(Engine& engine, Value* stackTop) {
    if (engine.heap.stress || engine.heap.sinceCollection >= engine.heap.threshold) Collect(engine, stackTop);
}

} // namespace lumox
