// The per-run temporary folder: TMP or TEMP (the first shorter than 260 characters), else the
// Windows directory, then a fresh GUID and a separator. It is removed with everything in it when
// the object goes.
#pragma once

#include "shell/package/host_system.h"

#include <optional>
#include <string>

namespace lumox::package {

class TemporaryFolder {
public:
    // None when the folder cannot be created.
    static std::optional<TemporaryFolder> create(HostSystem& system);

    ~TemporaryFolder();
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&&) = delete;
    TemporaryFolder(const TemporaryFolder&) = delete;

    // Ends with the separator.
    const std::string& path() const { return path_; }

private:
    TemporaryFolder(HostSystem& system, std::string path) : system_(&system), path_(std::move(path)) {}

    HostSystem* system_;
    std::string path_;
};

// The folder the temporary folder goes in, ending with the separator.
std::string temporaryBase(HostSystem& system);

} // namespace lumox::package
