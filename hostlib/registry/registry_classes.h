// The registry family's registration: RegKey and RegValue (win32 tree).
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterRegistryClasses(ClassRegistry& registry);

} // namespace lumox
