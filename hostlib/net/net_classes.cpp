#include "hostlib/net/net_classes.h"

#include "engine/registry/class_registry.h"
#include "hostlib/net/inet/inet_class.h"
#include "hostlib/net/inet/ip_config_class.h"
#include "hostlib/net/socket_class.h"

namespace lumox {

void RegisterNetClasses(ClassRegistry& registry) {
    registry.entries[REG_INET] = RegisterInetClass;
    registry.entries[REG_IP_CONFIG] = RegisterIPConfigClass;
    registry.entries[REG_SOCKET] = RegisterSocketClass;
}

} // namespace lumox
