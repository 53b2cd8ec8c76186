/*
 * Hands out one function-local static host, built on the first call and returned by reference to
 * every caller.
 */
#include "tools/lumox-pack/package/tool_host.h"

#ifdef _WIN32
#include "shell/package/win32_host_system.h"
#else
#include "shell/package/native_host_system.h"
#endif

namespace lumox::pack {

package::HostSystem& toolHost() {
#ifdef _WIN32
    static package::Win32HostSystem host;
#else
    static package::NativeHostSystem host;
#endif
    return host;
}

} // namespace lumox::pack
