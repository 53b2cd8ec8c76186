// What every script context of the player gets: the built-in classes and global functions and the
// portable host classes (streams, ciphers, C structures, DLL calls) in the process-wide
// registration list, and the compiler behind eval, evals and source files.
#pragma once

namespace lumox::app {

// Once per process, before the first context is created; later calls do nothing.
void setUpScriptEngine();

} // namespace lumox::app
