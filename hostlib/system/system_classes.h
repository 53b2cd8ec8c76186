// The system family (win32): SysInfo.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterSystemClasses(ClassRegistry& registry);

} // namespace lumox
