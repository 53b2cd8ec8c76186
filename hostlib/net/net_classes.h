// The network family (win32): Inet (with its FTP sessions), IPConfig and Socket.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterNetClasses(ClassRegistry& registry);

} // namespace lumox
