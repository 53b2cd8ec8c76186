#include "hostlib/net/inet_url.h"

#include <algorithm>
#include <vector>

namespace lumox {

bool HasControlByte(std::string_view text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

std::optional<std::string> CanonicalUrl(const WinInetHttp& api, const std::string& url, DWORD& error) {
    constexpr DWORD kFirstBuffer = 2084;  // INTERNET_MAX_URL_LENGTH + 1
    std::string buffer(kFirstBuffer, '\0');
    // A canonical URL is at most three times as long as its source (every byte escaped), so
    // the buffer grows a few times at most.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (api.canonicalizeUrl(url.c_str(), buffer.data(), &length, ICU_BROWSER_MODE)) {
            buffer.resize(std::min<std::size_t>(length, buffer.size()));
            return buffer;
        }
        error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        buffer.assign(std::max<std::size_t>(length + 1, buffer.size() * 2), '\0');
    }
    return std::nullopt;
}

std::optional<CrackedUrl> CrackUrl(const WinInetHttp& api, const std::string& url, bool decode, DWORD& error) {
    // Every part is at most as long as the whole URL.
    const std::size_t size = url.size() + 1;
    std::vector<char> host(size), user(size), password(size), path(size), extra(size);
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(size);
    parts.lpszUserName = user.data();
    parts.dwUserNameLength = static_cast<DWORD>(size);
    parts.lpszPassword = password.data();
    parts.dwPasswordLength = static_cast<DWORD>(size);
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(size);
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(size);
    if (!api.crackUrl(url.c_str(), static_cast<DWORD>(url.size()), decode ? ICU_DECODE : 0, &parts)) {
        error = GetLastError();
        return std::nullopt;
    }
    CrackedUrl cracked;
    cracked.scheme = parts.nScheme;
    cracked.host.assign(host.data(), std::min<std::size_t>(parts.dwHostNameLength, size - 1));
    cracked.port = parts.nPort;
    cracked.user.assign(user.data(), std::min<std::size_t>(parts.dwUserNameLength, size - 1));
    cracked.password.assign(password.data(), std::min<std::size_t>(parts.dwPasswordLength, size - 1));
    cracked.pathAndExtra.assign(path.data(), std::min<std::size_t>(parts.dwUrlPathLength, size - 1));
    cracked.pathAndExtra.append(extra.data(), std::min<std::size_t>(parts.dwExtraInfoLength, size - 1));
    if (cracked.pathAndExtra.empty()) cracked.pathAndExtra.push_back('/');
    // Decoding may turn "%0D%0A" into the very bytes refused in the URL itself.
    if (HasControlByte(cracked.host) || HasControlByte(cracked.user) || HasControlByte(cracked.password) ||
        HasControlByte(cracked.pathAndExtra)) {
        error = ERROR_INTERNET_INVALID_URL;
        return std::nullopt;
    }
    return cracked;
}

} // namespace lumox
