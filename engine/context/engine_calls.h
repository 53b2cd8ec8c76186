// The engine-level operations, used by the host and by natives calling back into scripts. Each
// runs under a host error frame, restores the stack top, clears the error buffer and the last
// result first, and leaves its result in the last-result cell. `cells` is [count, arguments...]
// and `count` the number of cells. A runtime error or an uncaught throw never propagates out:
// the operation returns 0 and the message is in the error buffer.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string_view>

namespace lumox {

struct Engine;

// The global `name` must hold a script function (run with this = null) or a native with `call`.
int CallByName(Engine& engine, std::string_view name, std::uint32_t count, const Value* cells);
// thisValue may be null (no `this`).
int CallValue(Engine& engine, const Value* thisValue, const Value& function, std::uint32_t count, const Value* cells);
int CallMethod(Engine& engine, const Value& target, std::string_view method, std::uint32_t count, const Value* cells);
// The global must be a native class object with `construct`; the new value is the last result.
int ConstructByName(Engine& engine, std::string_view className, std::uint32_t count, const Value* cells);

} // namespace lumox
