// The COM family: ActiveXObject and Enumerator (win32 tree only).
#pragma once

namespace lumox {

struct ClassRegistry;

// Fills REG_ACTIVEX_OBJECT and REG_ENUMERATOR.
void RegisterComClasses(ClassRegistry& registry);

} // namespace lumox
