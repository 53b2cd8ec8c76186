// The C-interop registration: Struct and StructArray, DllParam and Dll, each in its place of the
// registration order. The programs that embed the engine call it once before creating contexts.
#pragma once

namespace lumox {

struct ClassRegistry;

void RegisterInteropClasses(ClassRegistry& registry);

} // namespace lumox
