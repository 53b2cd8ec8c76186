#include "hostlib/files/folder_tree.h"

#include "hostlib/files/find_handle.h"
#include "hostlib/files/folder_path.h"

#include <windows.h>

#include <utility>

namespace lumox::files {
namespace {

bool IsDirectoryPath(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes `path` a directory unless it is one already.
bool EnsureDirectory(const std::string& path) {
    return IsDirectoryPath(path) || CreateDirectoryA(path.c_str(), nullptr) != 0;
}

} // namespace

bool FolderEntry::isDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool FolderEntry::isLinkedDirectory() const {
    return isDirectory() && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const std::string pattern = JoinPath(folder, "*.*");
    if (pattern.size() > kMaxPathLength) return entries;
    WIN32_FIND_DATAA found;
    const UniqueFindHandle search(FindFirstFileA(pattern.c_str(), &found));
    if (!search) return entries;
    do {
        const std::string_view name = found.cFileName;
        if (name == "." || name == "..") continue;
        entries.push_back({std::string(name), found.dwFileAttributes,
                           (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow});
    } while (FindNextFileA(search.get(), &found));
    return entries;
}

std::uint64_t TreeSize(const std::string& folder) {
    std::uint64_t total = 0;
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        for (const FolderEntry& entry : ListFolder(current)) {
            if (!entry.isDirectory()) total += entry.size;
            else if (!entry.isLinkedDirectory()) pending.push_back(JoinPath(current, entry.name));
        }
    }
    return total;
}

bool CopyTree(const std::string& source, const std::string& destination) {
    if (!EnsureDirectory(destination)) return false;
    std::vector<std::pair<std::string, std::string>> pending{{source, destination}};
    while (!pending.empty()) {
        const auto [from, to] = std::move(pending.back());
        pending.pop_back();
        for (const FolderEntry& entry : ListFolder(from)) {
            const std::string target = JoinPath(to, entry.name);
            const std::string origin = JoinPath(from, entry.name);
            if (target.size() > kMaxPathLength || origin.size() > kMaxPathLength) return false;
            if (!entry.isDirectory()) {
                if (!CopyFileA(origin.c_str(), target.c_str(), FALSE)) return false;
            } else {
                if (!EnsureDirectory(target)) return false;
                if (!entry.isLinkedDirectory()) pending.emplace_back(origin, target);
            }
        }
    }
    return true;
}

} // namespace lumox::files
