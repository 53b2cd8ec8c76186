/*
 * Fills three slots of the default registry. Each is tested on its own, so a routine installed
 * earlier stays while the other gaps are filled.
 */
#include "engine/builtins/core/core_classes.h"

#include "engine/registry/class_registry.h"

namespace lumox {

void RegisterCoreClasses() {
    ClassRegistry& registry = DefaultClassRegistry();
    if (registry.entries[REG_ARRAY] == nullptr) {
        RegisterClass(REG_ARRAY, RegisterArrayClass);
    }
    if (registry.entries[REG_STRING] == nullptr) {
        RegisterClass(REG_STRING, RegisterStringClass);
    }
    if (registry.entries[REG_REGEXP] == nullptr) {
        RegisterClass(REG_REGEXP, RegisterRegExpClass);
    }
}

} // namespace lumox
