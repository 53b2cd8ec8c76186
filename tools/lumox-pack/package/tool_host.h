// The host system the packaging tool runs on: Win32 in the .exe, native elsewhere.
#pragma once

#include "shell/package/host_system.h"

namespace lumox::pack {

package::HostSystem& toolHost();

} // namespace lumox::pack
