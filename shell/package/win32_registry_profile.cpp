/*
 * Reads and writes byte blocks as binary values in the current user's registry. The constructor
 * fixes the key path, and each call appends its section and opens that key anew. RegistryKey
 * closes the handle on whichever return is taken.
 */
#include "shell/package/win32_registry_profile.h"

#include <windows.h>

namespace lumox::package {
namespace {

// Closes a registry key exactly once.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    // Stays null when opening fails, and the destructor then closes nothing.
    HKEY key_ = nullptr;
};

} // namespace

Win32RegistryProfile::Win32RegistryProfile(std::string registryKey, std::string profileName)
    : keyPath_("Software\\" + registryKey + "\\" + profileName) {}

std::optional<Bytes> Win32RegistryProfile::readBinary(std::string_view section, std::string_view value) {
    const std::string path = keyPath_ + "\\" + std::string(section);
    const std::string name(value);
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0, size = 0;
    // With no data buffer this call only reports type and size, so a value of another type is
    // refused before anything is allocated.
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY) {
        return std::nullopt;
    }
    Bytes data(size);
    // Another process may change the value between the two calls, so the type is checked again; a
    // value that grew fails with ERROR_MORE_DATA.
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS ||
        type != REG_BINARY) {
        return std::nullopt;
    }
    // The second call sets size to the bytes really copied, which may be fewer.
    data.resize(size);
    return data;
}

bool Win32RegistryProfile::writeBinary(std::string_view section, std::string_view value, ByteSpan data) {
    const std::string path = keyPath_ + "\\" + std::string(section);
    const std::string name(value);
    RegistryKey key;
    // Creates the missing keys along the path, or opens the key if it exists.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, key.out(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExA(key.get(), name.c_str(), 0, REG_BINARY, data.data(), DWORD(data.size())) ==
           ERROR_SUCCESS;
}

} // namespace lumox::package
