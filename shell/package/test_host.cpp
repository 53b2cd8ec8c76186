/*
 * Gives tests one shared host system, scratch folders that remove themselves, and whole-file
 * reading and writing through BinaryFile.
 */
#include "shell/package/test_host.h"

#include "shell/package/binary_file.h"
#include "shell/package/temporary_folder.h"

#ifdef _WIN32
#include "shell/package/win32_host_system.h"
#else
#include "shell/package/native_host_system.h"
#endif

namespace lumox::package {

// The static is built on the first call, and later calls return the same object.
HostSystem& testHost() {
#ifdef _WIN32
    static Win32HostSystem host;
#else
    static NativeHostSystem host;
#endif
    return host;
}

// The GUID keeps folders made with the same name apart.
ScratchFolder::ScratchFolder(const std::string& name)
    : path_(temporaryBase(testHost()) + "lumox-" + name + "-" + testHost().newGuid() + kPathSeparator) {
    testHost().createDirectory(path_);
}

ScratchFolder::~ScratchFolder() { testHost().removeTree(path_); }

std::string readWholeFile(const std::string& path) {
    BinaryFile file(path, "rb");
    std::string content;
    char buffer[4096];
    // A count of 0 ends the loop; 5000 bytes may arrive as 4096 and then 904.
    std::size_t got;
    while ((got = file.readSome(buffer, sizeof buffer)) > 0) content.append(buffer, got);
    return content;
}

void writeWholeFile(const std::string& path, const std::string& content) {
    BinaryFile file(path, "wb");
    file.write(content.data(), content.size());
}

} // namespace lumox::package
