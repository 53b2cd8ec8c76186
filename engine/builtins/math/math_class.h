// The Math object of the engine: a class object with the numeric methods and read-only constants
// of math_object.h. It has no instances, no call and no construct.
#pragma once

namespace lumox {

struct Engine;

// Seeds the process's random generator, interns the method and constant names in table order,
// makes the class and binds the global `Math`. The routine of the REG_MATH entry.
void RegisterMathClass(Engine& engine);

} // namespace lumox
