// setInterval and clearInterval: thread timers without a window. Each timer's entry (a function,
// or a target and a method name, and the argument cells) is an array kept in the global timer
// array at the timer's id, so the collector sees it. A callback that fails, clears its own timer
// or ends the context is not called again; the end of the engine kills every timer of it.
#pragma once

#include "engine/value/value.h"

#include <cstdint>

namespace lumox {
struct Engine;
}

namespace lumox::objects {

// args[1...]: (function, milliseconds, args...) or (target, method name, milliseconds, args...).
// The timer id, 0 on failure.
std::int64_t StartInterval(Engine& engine, const Value* args);
void ClearInterval(Engine& engine, std::int64_t id);
// Kills every timer of the engine (its end).
void KillIntervals(Engine* engine);

} // namespace lumox::objects
