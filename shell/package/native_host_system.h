// The host system of the native build: the process environment, the C++ file system, random
// GUIDs. There is no Windows directory; the system's temporary directory stands in.
#pragma once

#include "shell/package/host_system.h"

namespace lumox::package {

class NativeHostSystem : public HostSystem {
public:
    std::optional<std::string> environment(std::string_view name) override;
    std::string windowsDirectory() override;
    std::string newGuid() override;
    std::string executablePath() override;

    bool fileExists(const std::string& path) override;
    bool directoryExists(const std::string& path) override;
    bool createDirectory(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool removeTree(const std::string& path) override;
};

} // namespace lumox::package
