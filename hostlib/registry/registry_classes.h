// The registry family's registration: RegKey, RegValue and Ini (win32 tree).
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterRegistryClasses(ClassRegistry& registry);

} // namespace lumox
