// The file family's registration: Folder (bound also as File), Drive and DiskInfo in the win32
// tree. The portable pieces beneath them (file times, the wildcard matcher, the disk
// identification) build in every tree.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterFileClasses(ClassRegistry& registry);

} // namespace lumox
