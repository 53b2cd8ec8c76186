// A URL as the WinInet members take it: refused when it holds a control byte (WinInet would send
// CR LF as they are, making header lines of them), canonicalised in browser mode, then cracked.
#pragma once

#include "hostlib/net/wininet_loader.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumox {

// A byte below 0x20, or 0x7F.
bool HasControlByte(std::string_view text);

// The canonical form, or the WinInet error in `error`.
std::optional<std::string> CanonicalUrl(const WinInetHttp& api, const std::string& url, DWORD& error);

struct CrackedUrl {
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    std::string host;
    INTERNET_PORT port = 0;
    std::string user;
    std::string password;
    std::string pathAndExtra;  // "/" when the URL has no path
};

// The parts of a canonical URL; with `decode`, escapes are undone. None when WinInet cannot
// crack it, or when a decoded part holds a control byte.
std::optional<CrackedUrl> CrackUrl(const WinInetHttp& api, const std::string& url, bool decode, DWORD& error);

} // namespace lumox
