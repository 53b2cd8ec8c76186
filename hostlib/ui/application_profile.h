// Where host classes find the running application's profile: text values in named sections.
// The player installs a source once it has read its package; without one (the lumox tool)
// nothing is read or stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::ui {

class ApplicationProfile {
public:
    virtual ~ApplicationProfile() = default;
    virtual std::optional<std::string> readText(std::string_view section, std::string_view value) = 0;
    virtual bool writeText(std::string_view section, std::string_view value, std::string_view text) = 0;
};

// Process-wide; null removes the source. The source must outlive its installation.
void InstallApplicationProfile(ApplicationProfile* profile);

// The installed source, or null.
ApplicationProfile* CurrentApplicationProfile();

// The profile in the registry: HKEY_CURRENT_USER\<key path>\<section>, texts as REG_SZ values
// (the key path is "Software\<registry key>\<profile name>", as the player keeps its profile).
class RegistryApplicationProfile : public ApplicationProfile {
public:
    explicit RegistryApplicationProfile(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    std::optional<std::string> readText(std::string_view section, std::string_view value) override;
    bool writeText(std::string_view section, std::string_view value, std::string_view text) override;

private:
    std::string keyPath_;
};

} // namespace lumox::ui
