// The Date class of the engine: Date(...) gives the local-time text of now, new Date(...) an
// instance owning one time value, and the methods of date_methods.h on instances and on the class
// object. The engine's time-zone adjustment is taken once, when the class is registered into a new
// engine, and kept in the class's user data.
#pragma once

#include "engine/value/value.h"

#include <optional>

namespace lumox {

struct Engine;
struct Value;

// Interns the name table, takes the system's date context, makes the class and binds the global
// `Date`. The routine of the REG_DATE entry.
void RegisterDateClass(Engine& engine);

// The time value (milliseconds since 1970, NaN for an invalid date) of a Date instance; none for
// any other value, the class object included.
std::optional<double> DateTimeValue(Engine& engine, const Value& value);

} // namespace lumox
