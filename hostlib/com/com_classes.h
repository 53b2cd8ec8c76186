// The COM family: ActiveXObject (win32 tree only).
#pragma once

namespace lumox {

struct ClassRegistry;

// Fills REG_ACTIVEX_OBJECT.
void RegisterComClasses(ClassRegistry& registry);

} // namespace lumox
