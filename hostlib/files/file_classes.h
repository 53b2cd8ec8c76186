// The file family's registration: Folder (bound also as File) in the win32 tree. The portable
// pieces beneath it (file times, the wildcard matcher) build in every tree.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterFileClasses(ClassRegistry& registry);

} // namespace lumox
