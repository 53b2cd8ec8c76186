/*
 * Puts the corelib's registration routines into a registry without running them. Five slots are
 * overwritten whatever they held, while the application slot is written only when null, so a
 * routine placed there beforehand survives. The process-wide variant applies the same steps to the
 * default registry.
 */
#include "engine/builtins/corelib/corelib_classes.h"

#include "engine/builtins/boolean/boolean_class.h"
#include "engine/builtins/function/function_class.h"
#include "engine/builtins/globals/global_functions.h"
#include "engine/builtins/globals/uri_functions.h"
#include "engine/builtins/number/number_class.h"
#include "engine/builtins/object/object_class.h"
#include "engine/registry/class_registry.h"

namespace lumox {

void FillCorelibEntries(ClassRegistry& registry) {
    registry.entries[REG_GLOBAL_FUNCTIONS] = corelib::RegisterGlobalFunctions;
    registry.entries[REG_BOOLEAN] = corelib::RegisterBooleanClass;
    registry.entries[REG_FUNCTION] = corelib::RegisterFunctionClass;
    registry.entries[REG_NUMBER] = corelib::RegisterNumberClass;
    registry.entries[REG_OBJECT] = corelib::RegisterObjectClass;
    if (registry.entries[REG_APPLICATION_FUNCTIONS] == nullptr) {
        registry.entries[REG_APPLICATION_FUNCTIONS] = corelib::RegisterUriFunctions;
    }
}

void RegisterCorelibClasses() { FillCorelibEntries(DefaultClassRegistry()); }

} // namespace lumox
