// The script class ScriptHost: one script engine (JScript, VBScript, any IActiveScript) per
// instance, opened by language name. open, close, runScript, runScriptFile, getScriptObject (an
// ActiveXObject for the engine's global object or a named item). The engine's errors go to the
// trace output and to the error buffer, and the call that met them answers false.
#pragma once

namespace lumox {

struct Engine;

// The routine of the REG_SCRIPT_HOST entry.
void RegisterScriptHostClass(Engine& engine);

} // namespace lumox
