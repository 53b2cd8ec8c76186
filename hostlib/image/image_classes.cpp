/*
 * Stores RegisterImageClass in the registry's REG_IMAGE slot; it is not called here.
 */
#include "hostlib/image/image_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/image/image_class.h"

namespace lumox {

void RegisterImageClasses(ClassRegistry& registry) { registry.entries[REG_IMAGE] = RegisterImageClass; }

} // namespace lumox
