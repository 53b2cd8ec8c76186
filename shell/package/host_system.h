// What the package needs to know of the system it runs on: environment variables, the Windows
// directory, fresh GUIDs and the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::package {

// The separator of the paths the package builds.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

class HostSystem {
public:
    virtual ~HostSystem() = default;

    virtual std::optional<std::string> environment(std::string_view name) = 0;
    virtual std::string windowsDirectory() = 0;
    // A new GUID in registry text form: 38 characters with the braces.
    virtual std::string newGuid() = 0;
    // The running program's file: the executable that carries the package.
    virtual std::string executablePath() = 0;

    virtual bool fileExists(const std::string& path) = 0;
    virtual bool directoryExists(const std::string& path) = 0;
    // True when the directory exists afterwards.
    virtual bool createDirectory(const std::string& path) = 0;
    virtual bool removeFile(const std::string& path) = 0;
    // Removes a directory with everything in it.
    virtual bool removeTree(const std::string& path) = 0;
};

} // namespace lumox::package
