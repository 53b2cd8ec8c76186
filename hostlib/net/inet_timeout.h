// The one time-out of the WinInet members (connect, send and receive, as in the mail dialogues).
// WinInet under Wine does not pass a session's time-outs on to its connections, so the members
// set it on both handles. Tests shorten it through SetInetTimeoutForTesting.
#pragma once

#include <windows.h>
#include <wininet.h>

namespace lumox {

inline constexpr DWORD kInetTimeoutMs = 60000;

// The time-out in force: kInetTimeoutMs unless a test changed it.
DWORD InetTimeoutMs();
// For tests: 0 restores kInetTimeoutMs.
void SetInetTimeoutForTesting(DWORD ms);

// Sets the connect, send and receive time-outs on a session or connection handle.
void ApplyInetTimeouts(decltype(&InternetSetOptionA) setOption, HINTERNET handle);

} // namespace lumox
