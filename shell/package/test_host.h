// The host system the tests run on: Win32 in the win32 tree (under Wine), native elsewhere, and
// a scratch folder for each test.
#pragma once

#include "shell/package/host_system.h"

#include <string>

namespace lumox::package {

HostSystem& testHost();

// A fresh, empty folder for one test (ending with the separator), removed when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& content);

} // namespace lumox::package
