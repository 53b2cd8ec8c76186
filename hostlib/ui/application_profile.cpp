#include "hostlib/ui/application_profile.h"

#include <windows.h>

#include <vector>

namespace lumox::ui {
namespace {

ApplicationProfile* installed = nullptr;

} // namespace

void InstallApplicationProfile(ApplicationProfile* profile) { installed = profile; }

ApplicationProfile* CurrentApplicationProfile() { return installed; }

std::optional<std::string> RegistryApplicationProfile::readText(std::string_view section, std::string_view value) {
    const std::string key = keyPath_ + "\\" + std::string(section);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return std::nullopt;
    const std::string name(value);
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::string> text;
    if (RegQueryValueExA(opened, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<char> data(size + 1, '\0');  // room for a NUL the stored value may lack
        if (RegQueryValueExA(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ)
            text = std::string(data.data());
    }
    RegCloseKey(opened);
    return text;
}

bool RegistryApplicationProfile::writeText(std::string_view section, std::string_view value, std::string_view text) {
    const std::string key = keyPath_ + "\\" + std::string(section);
    HKEY created = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const std::string name(value);
    const std::string data(text.substr(0, text.find('\0')));
    const bool written = RegSetValueExA(created, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                        static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(created);
    return written;
}

} // namespace lumox::ui
