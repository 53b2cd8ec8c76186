// The interpreter: runs translated functions on the value stack. RunFunction is the one entry;
// callers (LoadAndRun and the engine-level operations) run it under a HostFrame.
#pragma once

#include "engine/value/value.h"

#include <cstdint>

namespace lumox {

struct Engine;

// Runs a script function (a TAG_FUNCTION value) with `this` and the cells [count, arguments...]
// (cells[0] is the argument count; count is the number of cells). The run ends at END or at the
// RET of its outermost frame; the result is left in engine.lastResult. Raises on a runtime error
// or an uncaught throw. A run started outside any other run collects at its end (RunEnd::Collect).
enum class RunEnd { Collect, Keep };
void RunFunction(Engine& engine, const Value& function, const Value& thisValue, const Value* cells,
                 std::uint32_t count, RunEnd end = RunEnd::Collect);

// Runs a script function for a conversion (engine.runFunction): with no arguments, under a host
// frame; false when the call failed.
bool RunFunctionForConversion(Engine& engine, const Value& thisValue, const Value& function, Value& result);

} // namespace lumox
