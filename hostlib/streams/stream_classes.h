// The stream family's registration: StringStream and FileStream (bound also as Stream) in
// every tree, DataFile in the win32 tree. The programs that embed the engine call it once
// before creating contexts.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterStreamClasses(ClassRegistry& registry);

} // namespace lumox
