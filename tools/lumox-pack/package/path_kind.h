// What a path names, its last part not followed: the extraction checks every name it is about to
// use, so that nothing is written through a link or over a file.
#pragma once

#include <string>

namespace lumox::pack {

enum class PathKind { Missing, Link, Folder, File };

// A symbolic link (a reparse point on Windows) is a Link wherever it points, even nowhere;
// anything else that is not a folder counts as a File.
PathKind pathKindOf(const std::string& systemPath);

} // namespace lumox::pack
