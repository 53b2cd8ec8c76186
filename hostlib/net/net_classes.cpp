#include "hostlib/net/net_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/net/inet_class_temporary_glue.h"
#include "hostlib/net/socket_class.h"

namespace lumox {

void RegisterNetClasses(ClassRegistry& registry) {
    registry.entries[REG_INET] = RegisterInetClass;
    registry.entries[REG_SOCKET] = RegisterSocketClass;
}

} // namespace lumox
