// Paths of Folder objects: ANSI text of fewer than MAX_PATH characters, '\' as the separator, no
// trailing '\' except on a drive root ("C:\").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::files {

// The longest path the class accepts, in characters (MAX_PATH less its terminator).
inline constexpr std::size_t kMaxPathLength = 259;

// The absolute form of an existing path with every component after the drive part spelled as the
// file system stores it (its case and long form); '/' becomes '\'. None when the path is too long,
// as given or made absolute.
std::optional<std::string> NormalisedPath(const std::string& given);

// The absolute form of any path (GetFullPathNameA), without the on-disk names; none when it is
// too long.
std::optional<std::string> FullPath(const std::string& given);

bool IsDriveRoot(std::string_view path);                // "C:\"
std::string_view LastComponent(std::string_view path);  // "a.txt" of "C:\d\a.txt"; "" for "C:\"
std::string_view ParentOf(std::string_view path);       // "C:\d" of "C:\d\a.txt"; "C:" of "C:\" and "C:\d"
// folder + '\' + name, without doubling the separator of a drive root.
std::string JoinPath(std::string_view folder, std::string_view name);
// Whether `inner` is `outer` or lies inside its tree (both absolute, compared without regard to case).
bool IsSameOrInside(std::string_view inner, std::string_view outer);

} // namespace lumox::files
