#include "hostlib/system/screen_saver.h"

#include <windows.h>

namespace lumox::system {
namespace {

constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kValueName = "SCRNSAVE.EXE";
// How long the change notice waits for each window that still answers.
constexpr UINT kBroadcastTimeoutMs = 2000;

std::optional<std::string> FromSystemIni() {
    char text[MAX_PATH + 1] = {};
    const DWORD n = GetPrivateProfileStringA("boot", kValueName, "", text, sizeof text, "SYSTEM.INI");
    if (n == 0) return std::nullopt;
    return std::string(text, n);
}

std::optional<std::string> FromRegistry() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    char text[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || text[0] == '\0') return std::nullopt;
    return std::string(text);
}

bool StoreInRegistry(const std::string& shortPath) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const LONG rc = RegSetValueExA(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(shortPath.c_str()),
                                   static_cast<DWORD>(shortPath.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

} // namespace

std::optional<std::string> ScreenSaverPath(bool family95) {
    std::optional<std::string> path = family95 ? FromSystemIni() : std::nullopt;
    if (std::optional<std::string> stored = FromRegistry()) path = std::move(stored);
    return path;
}

bool SetScreenSaverPath(const std::string& path, bool family95) {
    if (path.empty() || path.size() > MAX_PATH || path.find('\0') != std::string::npos) return false;
    char shortPath[MAX_PATH + 1] = {};
    const DWORD n = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    if (family95) return WritePrivateProfileStringA("boot", kValueName, path.c_str(), "SYSTEM.INI") != 0;
    if (!StoreInRegistry(std::string(shortPath, n))) return false;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, kBroadcastTimeoutMs, &ignored);
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
    return true;
}

} // namespace lumox::system
