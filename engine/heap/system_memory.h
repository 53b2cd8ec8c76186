// The system-allocator routines for everything that is not collected (symbol nodes, tables, the
// value stack, pins, native instances). With an engine they raise "Out of memory" on exhaustion;
// without one they return null.
#pragma once

#include <cstddef>

namespace lumox {

struct Engine;

void* SystemAlloc(Engine* engine, std::size_t n);
void* SystemRealloc(Engine* engine, void* block, std::size_t n);
void SystemFree(void* block);

} // namespace lumox
