/*
 * Puts the DLL and structure registration functions into their registry slots without calling
 * them; other slots stay untouched.
 */
#include "engine/interop/interop_classes.h"

#include "engine/interop/dll/dll_classes.h"
#include "engine/interop/struct/struct_class.h"
#include "engine/registry/class_registry.h"

namespace lumox {

void RegisterInteropClasses(ClassRegistry& registry) {
    registry.entries[REG_DLL] = RegisterDllClasses;
    registry.entries[REG_STRUCT] = RegisterStructClasses;
}

} // namespace lumox
