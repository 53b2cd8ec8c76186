/*
 * Answers each question straight from the process or std::filesystem and keeps no state between
 * calls. The file system calls take an error_code, so a failed one shows as false or an empty path
 * instead of a filesystem exception.
 */
#include "shell/package/native_host_system.h"

#include "shell/package/guid_text.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace lumox::package {

namespace fs = std::filesystem;

std::optional<std::string> NativeHostSystem::environment(std::string_view name) {
    // getenv needs a NUL-terminated name, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string NativeHostSystem::windowsDirectory() {
    std::error_code error;
    return fs::temp_directory_path(error).string();
}

std::string NativeHostSystem::newGuid() {
    std::random_device random;
    std::uint8_t data4[8];
    for (auto& b : data4) b = std::uint8_t(random());
    // A version 4 (random) GUID of the RFC 4122 variant.
    data4[0] = std::uint8_t((data4[0] & 0x3F) | 0x80);
    // Puts the version digit 4 on top and keeps 12 random bits: 0xABCD becomes 0x4BCD.
    const std::uint16_t data3 = std::uint16_t((random() & 0x0FFF) | 0x4000);
    return guidText(std::uint32_t(random()), std::uint16_t(random()), data3, data4);
}

std::string NativeHostSystem::executablePath() {
    std::error_code error;
    // Linux's link to the running program; where it cannot be read, the result is empty.
    return fs::read_symlink("/proc/self/exe", error).string();
}

bool NativeHostSystem::fileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool NativeHostSystem::directoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool NativeHostSystem::createDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directory(path, error);
    // create_directory returns false for a directory that was already there, so the answer comes
    // from a second look.
    return fs::is_directory(path, error);
}

bool NativeHostSystem::removeFile(const std::string& path) {
    std::error_code error;
    // False also when there was nothing to remove, unlike removeTree, which succeeds on an absent
    // path.
    return fs::remove(path, error);
}

bool NativeHostSystem::removeTree(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

} // namespace lumox::package
