#include "hostlib/net/inet/inet_settings.h"

namespace lumox {

InetSettings& CurrentInetSettings() {
    static InetSettings settings{.defaultHost = LUMOX_INET_CHECK_HOST};
    return settings;
}

} // namespace lumox
