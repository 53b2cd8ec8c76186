/*
 * Fills the registry with the routines that set up the built-in classes. The assignments here
 * store function pointers without calling them and replace whatever the slot held; the REG_ index
 * picks the slot, not the order of these lines.
 */
#include "engine/builtins/builtin_classes.h"

#include "engine/builtins/array/array_class.h"
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/builtins/date/date_class.h"
#include "engine/builtins/math/math_class.h"
#include "engine/builtins/regexp/regexp_class.h"
#include "engine/builtins/string/string_class.h"
#include "engine/interop/interop_classes.h"
#include "engine/registry/class_registry.h"

namespace lumox {

void FillBuiltinEntries(ClassRegistry& registry) {
    FillCorelibEntries(registry);
    registry.entries[REG_ARRAY] = RegisterArrayClass;
    registry.entries[REG_STRING] = RegisterStringClass;
    registry.entries[REG_REGEXP] = RegisterRegExpClass;
    registry.entries[REG_DATE] = RegisterDateClass;
    registry.entries[REG_MATH] = RegisterMathClass;
    RegisterInteropClasses(registry);
}

} // namespace lumox
