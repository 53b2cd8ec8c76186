// The network family (win32): Socket.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterNetClasses(ClassRegistry& registry);

} // namespace lumox
