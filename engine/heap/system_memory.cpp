/*
 * Wraps the C allocator so that a null result becomes a raised error when an engine is given.
 */
#include "engine/heap/system_memory.h"

#include "engine/core/runtime_error.h"

#include <cstdlib>

namespace lumox {

namespace {
void* Checked(Engine* engine, void* block) {
    if (block == nullptr && engine != nullptr) RaiseError(*engine, "Out of memory");
    return block;
}
} // namespace

// malloc(0) may return null, which Checked would take for exhaustion, so at least one byte is
// requested.
void* SystemAlloc(Engine* engine, std::size_t n) { return Checked(engine, std::malloc(n == 0 ? 1 : n)); }

void* SystemRealloc(Engine* engine, void* block, std::size_t n) {
    return Checked(engine, std::realloc(block, n == 0 ? 1 : n));
}

void SystemFree(void* block) { std::free(block); }

} // namespace lumox
