// The text onGetUrl(0, ...) reports for a WinInet error.
#pragma once

#include "hostlib/net/wininet_loader.h"

#include <string>

namespace lumox {

// WinInet's own message for the code; where its table has none, a text naming the code, with
// the server's last response (an FTP server's reply, say) when WinInet kept one.
std::string WinInetErrorText(const WinInetHttp& api, DWORD code);

} // namespace lumox
