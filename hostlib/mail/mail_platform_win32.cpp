/*
 * Answers the mail code's system questions through the Windows API. The registry lookup gives none
 * for a malformed extension, a missing key and an unusable value alike.
 */
#include "hostlib/mail/mail_platform.h"

#include <windows.h>

namespace lumox::mail {

std::uint32_t ProcessNumber() { return GetCurrentProcessId(); }

std::uint32_t TickCount() { return GetTickCount(); }

std::optional<std::string> RegisteredContentType(const std::string& extension) {
    if (extension.size() < 2 || extension[0] != '.') return std::nullopt;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, extension.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    char value[256];
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG status = RegQueryValueExA(key, "Content Type", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    // A value longer than the 256-byte buffer fails with ERROR_MORE_DATA and so counts as none.
    if (status != ERROR_SUCCESS || type != REG_SZ || size == 0) return std::nullopt;
    // A registry string need not end in NUL, so the byte count bounds it before the cut at the
    // first NUL.
    std::string text(value, size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace lumox::mail
