// LUMOX_CLASSES: for authors, the player writes the class inventory of its script contexts (every
// global class, object, function and constant, with the shell's own) as JSON to the file that the
// environment variable names, as it writes the trace to LUMOX_TRACE.
#pragma once

#include <string>

namespace lumox {
struct ScriptContext;
}

namespace lumox::app {

// Writes the inventory of the context's engine to `path`, replacing the file; false when it
// cannot be written.
bool writeClassInventory(ScriptContext& context, const std::string& path);

} // namespace lumox::app
