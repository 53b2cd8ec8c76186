/*
 * Implements the host system on the ANSI Win32 calls: environment, system paths, GUIDs, and file
 * and folder operations. Folder paths usually arrive with a trailing separator, so the folder
 * operations and attribute lookups strip it through one helper first. Win32 failures are reported
 * through the return value, as an empty optional, an empty string or false.
 */
#include "shell/package/win32_host_system.h"

#include "shell/package/guid_text.h"

#include <windows.h>
#include <objbase.h>

#include <vector>

namespace lumox::package {
namespace {

// The length guard keeps a drive root whole: "C:\" has 3 characters and stays, while "C:\Temp\"
// becomes "C:\Temp".
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesA(withoutTrailingSeparator(path).c_str());
}

} // namespace

std::optional<std::string> Win32HostSystem::environment(std::string_view name) {
    const std::string key(name);
    // Without a buffer the call returns the size including the terminating null, so "value" gives
    // 6 and an unset variable 0.
    const DWORD size = GetEnvironmentVariableA(key.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(key.c_str(), value.data(), size);
    // On success the length leaves out the terminator, so a length of size or more means the
    // variable grew between the calls. A variable set to nothing gives 0 and counts as unset.
    if (length == 0 || length >= size) return std::nullopt;
    value.resize(length);
    return value;
}

std::string Win32HostSystem::windowsDirectory() {
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string Win32HostSystem::newGuid() {
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return {};
    std::uint8_t data4[8];
    for (int i = 0; i < 8; ++i) data4[i] = guid.Data4[i];
    return guidText(guid.Data1, guid.Data2, guid.Data3, data4);
}

std::string Win32HostSystem::executablePath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path cut to fit returns MAX_PATH itself, so the strict comparison turns truncation into an
    // empty string.
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

bool Win32HostSystem::fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32HostSystem::directoryExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32HostSystem::createDirectory(const std::string& path) {
    // The result is ignored because the call also fails for a folder that already exists; the
    // check below counts that as success. Parent folders are not created.
    CreateDirectoryA(withoutTrailingSeparator(path).c_str(), nullptr);
    return directoryExists(path);
}

bool Win32HostSystem::removeFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

// Empties the folder depth first, because RemoveDirectoryA only takes an empty one. Each deletion
// stands left of "&& ok", so it still runs after an earlier failure.
bool Win32HostSystem::removeTree(const std::string& path) {
    const std::string folder = withoutTrailingSeparator(path);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    bool ok = true;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = folder + "\\" + name;
            // DeleteFileA refuses read-only files, so the attribute has to go first.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                SetFileAttributesA(child.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            }
            // A reparse point is removed as a link, never followed.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                ok = removeTree(child) && ok;
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                ok = RemoveDirectoryA(child.c_str()) && ok;
            } else {
                ok = DeleteFileA(child.c_str()) && ok;
            }
        } while (FindNextFileA(search, &found));
        // An open search handle would keep the folder from being removed.
        FindClose(search);
    }
    return RemoveDirectoryA(folder.c_str()) && ok;
}

} // namespace lumox::package
