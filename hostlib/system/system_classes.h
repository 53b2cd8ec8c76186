// The system family (win32): SysInfo and PConn.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterSystemClasses(ClassRegistry& registry);

} // namespace lumox
