#include "hostlib/files/folder_path.h"

#include "hostlib/files/find_handle.h"

#include <windows.h>

#include <algorithm>

namespace lumox::files {
namespace {

// Where the components after the drive part start: after "C:\", or after "\\server\share\".
std::size_t DrivePartLength(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (path.rfind("\\\\", 0) == 0) {
        std::size_t end = path.find('\\', 2);
        if (end != std::string::npos) end = path.find('\\', end + 1);
        return end == std::string::npos ? path.size() : end + 1;
    }
    return 0;
}

// The name the file system stores for `path` (which names one entry); none when it cannot say.
std::optional<std::string> StoredName(const std::string& path) {
    // A wildcard would let the search answer with the name of another entry.
    if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
    WIN32_FIND_DATAA found;
    const UniqueFindHandle search(FindFirstFileA(path.c_str(), &found));
    if (!search) return std::nullopt;
    return std::string(found.cFileName);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

} // namespace

std::optional<std::string> FullPath(const std::string& given) {
    if (given.empty() || given.size() > kMaxPathLength || given.find('\0') != std::string::npos) return std::nullopt;
    char buffer[MAX_PATH];
    const DWORD length = GetFullPathNameA(given.c_str(), MAX_PATH, buffer, nullptr);
    // A result that does not fit is reported by its size; it is never cut.
    if (length == 0 || length > kMaxPathLength) return std::nullopt;
    std::string full(buffer, length);
    std::replace(full.begin(), full.end(), '/', '\\');
    return full;
}

std::optional<std::string> NormalisedPath(const std::string& given) {
    std::optional<std::string> full = FullPath(given);
    if (!full) return std::nullopt;
    if (full->back() != '\\') full->push_back('\\');
    const std::size_t drivePart = DrivePartLength(*full);
    std::string result = full->substr(0, drivePart);
    std::size_t start = drivePart;
    while (start < full->size()) {
        const std::size_t end = full->find('\\', start);
        const std::string given_name = full->substr(start, end - start);
        if (!given_name.empty()) {
            const std::optional<std::string> stored = StoredName(result + given_name);
            result += stored.value_or(given_name);
            result.push_back('\\');
        }
        start = end + 1;
    }
    if (!IsDriveRoot(result) && result.size() > 1 && result.back() == '\\') result.pop_back();
    if (result.empty() || result.size() > kMaxPathLength) return std::nullopt;
    return result;
}

bool IsDriveRoot(std::string_view path) { return path.size() == 3 && path[1] == ':' && path[2] == '\\'; }

std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ParentOf(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(0, slash);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (joined.empty() || joined.back() != '\\') joined.push_back('\\');
    joined += name;
    return joined;
}

bool IsSameOrInside(std::string_view inner, std::string_view outer) {
    while (outer.size() > 1 && outer.back() == '\\') outer.remove_suffix(1);
    while (inner.size() > 1 && inner.back() == '\\') inner.remove_suffix(1);
    if (inner.size() < outer.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (Lower(inner[i]) != Lower(outer[i])) return false;
    }
    return inner.size() == outer.size() || inner[outer.size()] == '\\' || outer.back() == '\\';
}

} // namespace lumox::files
