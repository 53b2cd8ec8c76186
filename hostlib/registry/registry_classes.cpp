/*
 * Stores the registration functions of three classes in their class registry entries; none of them
 * is called here.
 */
#include "hostlib/registry/registry_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/registry/ini_class.h"
#include "hostlib/registry/reg_key_class.h"
#include "hostlib/registry/reg_value_class.h"

namespace lumox {

void RegisterRegistryClasses(ClassRegistry& registry) {
    registry.entries[REG_REG_KEY] = RegisterRegKeyClass;
    registry.entries[REG_REG_VALUE] = RegisterRegValueClass;
    registry.entries[REG_INI] = RegisterIniClass;
}

} // namespace lumox
