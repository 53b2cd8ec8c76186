#include "hostlib/com/com_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/com/activex_object_class.h"
#include "hostlib/com/enumerator_class.h"
#include "hostlib/com/script_host_class.h"

namespace lumox {

void RegisterComClasses(ClassRegistry& registry) {
    registry.entries[REG_ACTIVEX_OBJECT] = RegisterActiveXObjectClass;
    registry.entries[REG_ENUMERATOR] = RegisterEnumeratorClass;
    registry.entries[REG_SCRIPT_HOST] = RegisterScriptHostClass;
}

} // namespace lumox
