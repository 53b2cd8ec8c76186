// The global values NaN and Infinity and the global functions parseInt, parseFloat, escape,
// unescape, isNaN, isFinite and trace: each function is a class with only `call`. Wrong or missing
// arguments never raise errors; they give the stated results (NaN, undefined, "").
#pragma once

namespace lumox {
struct Engine;
}

namespace lumox::corelib {

void RegisterGlobalFunctions(Engine& engine);

} // namespace lumox::corelib
