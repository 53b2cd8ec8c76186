// Ending the session: shutting down, rebooting, powering off or logging off.
#pragma once

#include "hostlib/system/system_calls.h"

namespace lumox::system {

// Enables "SeShutdownPrivilege" in the process token, then calls ExitWindowsEx(flags). A failure
// of the privilege step is ignored: the exit is attempted anyway (logging off needs no privilege).
void ExitSession(SystemCalls& calls, UINT flags);

} // namespace lumox::system
