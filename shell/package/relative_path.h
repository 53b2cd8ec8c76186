// Relative paths of additional files and the names of packaged entries, checked so that nothing
// read from a package can leave the folder it is extracted into.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::package {

// A single file or folder name that is safe to create inside a folder: not empty, not "." or
// "..", no separators, no drive colon or other character Windows refuses, no trailing dot or
// space (Windows drops them), and not a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
// without an extension).
bool isSafeEntryName(std::string_view name);
// Why a name is not safe ("the name climbs out of its folder", ...); null when it is.
const char* unsafeEntryNameReason(std::string_view name);

// The parts of a relative path: '/' and '\' both separate, empty parts are skipped (so leading
// separators are dropped). None when any part is not a safe name.
std::optional<std::vector<std::string>> splitRelativePath(std::string_view relativePath);

} // namespace lumox::package
