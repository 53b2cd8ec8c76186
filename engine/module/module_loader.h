// Loading a module into an engine and running its top-level code.
#pragma once

namespace lumox {

struct Engine;
struct Module;

// Under a fresh host frame: appends the module's constants to the engine (once), translates
// every function of its function table, binds each one except ".main" to the global of its name
// ("@F_" names renumbered by the engine's anonymous-function counter), and runs ".main" with no
// `this` and no arguments; its result becomes the engine's last result. 1 when the top-level
// code ran to its end (or there is none); 0 when the module is malformed or a runtime error or
// an uncaught throw stopped it (the message is in the engine's error buffer).
int LoadAndRun(Engine& engine, Module& module);

} // namespace lumox
