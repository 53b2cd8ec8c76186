#include "hostlib/system/session_exit.h"

namespace lumox::system {
namespace {

void EnableShutdownPrivilege(SystemCalls& calls) {
    HANDLE token = nullptr;
    if (!calls.openProcessToken(token)) return;
    LUID luid{};
    if (calls.lookupPrivilegeValue("SeShutdownPrivilege", luid)) calls.enablePrivilege(token, luid);
    calls.closeHandle(token);
}

} // namespace

void ExitSession(SystemCalls& calls, UINT flags) {
    EnableShutdownPrivilege(calls);
    calls.exitWindows(flags);
}

} // namespace lumox::system
