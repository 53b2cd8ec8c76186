#include "hostlib/system/known_folders.h"

#include "framework/handles/unique_handle.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace lumox::system {
namespace {

constexpr DWORD kBuffer = MAX_PATH;

struct ShellFolder {
    std::string_view name;
    int csidl;
};
constexpr std::array<ShellFolder, 20> kShellFolders{{
    {"appdata", CSIDL_APPDATA},
    {"cookies", CSIDL_COOKIES},
    {"desktop", CSIDL_DESKTOPDIRECTORY},
    {"desktop all", CSIDL_COMMON_DESKTOPDIRECTORY},
    {"favorites", CSIDL_FAVORITES},
    {"fonts", CSIDL_FONTS},
    {"history", CSIDL_HISTORY},
    {"internet cache", CSIDL_INTERNET_CACHE},
    {"my documents", CSIDL_PERSONAL},
    {"nethood", CSIDL_NETHOOD},
    {"printers", CSIDL_PRINTHOOD},
    {"programs", CSIDL_PROGRAMS},
    {"programs all", CSIDL_COMMON_PROGRAMS},
    {"recent", CSIDL_RECENT},
    {"sendto", CSIDL_SENDTO},
    {"startmenu", CSIDL_STARTMENU},
    {"startmenu all", CSIDL_COMMON_STARTMENU},
    {"startup", CSIDL_STARTUP},
    {"startup all", CSIDL_COMMON_STARTUP},
    {"templates", CSIDL_TEMPLATES},
}};

std::optional<std::string> ShellFolderPath(int csidl) {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) return std::nullopt;
    char path[kBuffer] = {};
    const bool ok = SHGetPathFromIDListA(items, path) != FALSE;
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
        allocator->Free(items);
        allocator->Release();
    }
    if (!ok) return std::nullopt;
    return std::string(path, strnlen(path, kBuffer));
}

// A folder call that returns its length, or the size it needs when the buffer is too small.
template <UINT(WINAPI* Folder)(LPSTR, UINT)>
std::optional<std::string> FolderFromCall() {
    char path[kBuffer] = {};
    const UINT n = Folder(path, kBuffer);
    if (n == 0 || n >= kBuffer) return std::nullopt;
    return std::string(path, n);
}

enum class Variable { Missing, Found, TooLong };

Variable ReadVariable(const char* name, std::string& value) {
    char text[kBuffer] = {};
    const DWORD n = GetEnvironmentVariableA(name, text, kBuffer);
    if (n == 0) return Variable::Missing;  // an empty value counts as none
    if (n >= kBuffer) return Variable::TooLong;
    value.assign(text, n);
    return Variable::Found;
}

std::optional<std::string> TemporaryFolder() {
    std::string value;
    for (const char* name : {"TMP", "TEMP"}) {
        const Variable found = ReadVariable(name, value);
        if (found == Variable::Found) return value;
        if (found == Variable::TooLong) return std::nullopt;
    }
    return FolderFromCall<GetWindowsDirectoryA>();
}

std::optional<std::string> ProgramFilesFolder() {
    std::string value;
    const Variable found = ReadVariable("ProgramFiles", value);
    if (found == Variable::Found) return value;
    if (found == Variable::TooLong) return std::nullopt;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows\\currentversion", 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    const framework::UniqueRegistryKey key(opened);
    char path[kBuffer] = {};
    DWORD size = kBuffer;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), "ProgramFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // The stored text need not end with a terminator: it ends at the data size as well.
    return std::string(path, strnlen(path, std::min<DWORD>(size, kBuffer)));
}

} // namespace

std::optional<std::string> SpecialFolder(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const ShellFolder& folder : kShellFolders) {
        if (lower == folder.name) return ShellFolderPath(folder.csidl);
    }
    if (lower == "windows") return FolderFromCall<GetWindowsDirectoryA>();
    if (lower == "system") return FolderFromCall<GetSystemDirectoryA>();
    if (lower == "temp") return TemporaryFolder();
    if (lower == "program files") return ProgramFilesFolder();
    return std::nullopt;  // "recycle bin" too: it has no path
}

} // namespace lumox::system
