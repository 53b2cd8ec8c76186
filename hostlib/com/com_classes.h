// The COM family: ActiveXObject, Enumerator and ScriptHost (win32 tree only).
#pragma once

namespace lumox {

struct ClassRegistry;

// Fills REG_ACTIVEX_OBJECT, REG_ENUMERATOR and REG_SCRIPT_HOST.
void RegisterComClasses(ClassRegistry& registry);

} // namespace lumox
