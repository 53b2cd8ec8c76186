// Builds an additional-file store and appends it to an executable: the packaging tool's half of
// the store the player reads.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumox::package {

using crypto::Bytes;

class FileStoreWriter {
public:
    FileStoreWriter();
    ~FileStoreWriter();

    // Folders on the way are created. False, with error() set, when the path is empty or has an
    // unsafe name, or a name in a folder is already taken (letter case aside).
    bool addFile(std::string_view relativePath, std::string sourcePath);
    bool addFileBytes(std::string_view relativePath, Bytes content);
    bool addFolder(std::string_view relativePath);

    // Appends the store to the end of the file (zlib level 0-9, or -1 for zlib's default). False,
    // with error() set, when a file cannot be read (a source path must name a regular file, not a
    // symbolic link), the output cannot be written, or the store
    // would exceed 4 GB; the output then holds a partial store, so write into a copy.
    bool appendTo(const std::string& path, int level = -1);

    const std::string& error() const { return error_; }

private:
    struct Node;
    class Output;

    Node* folderFor(const std::vector<std::string>& parts, std::size_t count);
    bool add(std::string_view relativePath, std::variant<std::monostate, std::string, Bytes> source);
    bool writeEntry(Output& out, const Node& node, int level);
    bool writeFileContent(Output& out, const Node& node, int level);

    std::unique_ptr<Node> root_;
    std::string error_;
};

} // namespace lumox::package
