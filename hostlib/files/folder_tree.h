// Walks over the folders of the file system: one folder's listing, a tree's total size and a
// tree copy. A directory that is a reparse point (a link; Wine shows a Unix symlink so) is never
// entered: a link back up the tree would otherwise be walked again at every level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumox::files {

struct FolderEntry {
    std::string name;
    std::uint32_t attributes;
    std::uint64_t size;
    bool isDirectory() const;
    bool isLinkedDirectory() const;  // a directory that is a reparse point
};

// The entries of `folder` in the order the system gives them, without "." and ".."; empty when
// the folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// The sum of the full sizes of every file in the tree below `folder`.
std::uint64_t TreeSize(const std::string& folder);

// Copies the tree below `source` into `destination` (made when it is not a directory yet), each
// file with overwrite; a linked directory becomes an empty one. False at the first failure, which
// ends the copy.
bool CopyTree(const std::string& source, const std::string& destination);

} // namespace lumox::files
