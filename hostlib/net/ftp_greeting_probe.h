// WinInet under Wine waits without end for an FTP server that accepts and never greets: neither
// InternetOpenUrlA nor InternetConnectA heeds a time-out there. So before WinInet connects, a
// plain socket checks that the server's greeting (or its close) comes within the time-out.
#pragma once

#include <windows.h>

#include <string>

namespace lumox {

enum class FtpGreeting {
    Arrived,      // the server sent its first bytes or closed: WinInet will not hang on it
    Silent,       // it accepted and said nothing within the time
    Unreachable,  // no connection (unknown host, refused, connect time-out): WinInet reports it
};

FtpGreeting AwaitFtpGreeting(const std::string& host, unsigned short port, DWORD ms);

} // namespace lumox
