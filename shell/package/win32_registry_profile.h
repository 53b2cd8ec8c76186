// The application's profile in the registry: HKEY_CURRENT_USER\Software\<registry key>\<profile
// name>\<section>, byte blocks as REG_BINARY values.
#pragma once

#include "shell/package/profile_store.h"

#include <string>

namespace lumox::package {

class Win32RegistryProfile : public ProfileStore {
public:
    Win32RegistryProfile(std::string registryKey, std::string profileName);

    std::optional<Bytes> readBinary(std::string_view section, std::string_view value) override;
    bool writeBinary(std::string_view section, std::string_view value, ByteSpan data) override;

    // "Software\<registry key>\<profile name>"
    const std::string& keyPath() const { return keyPath_; }

private:
    std::string keyPath_;
};

} // namespace lumox::package
