// The additional files of a package: found in the store appended to the executable and
// extracted on first use into "_extra" inside the temporary folder. The store is never loaded
// whole; a lookup seeks over entries and a file inflates through 4096-byte buffers.
#pragma once

#include "shell/package/binary_file.h"
#include "shell/package/host_system.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumox::package {

class FileStoreReader {
public:
    // `temporaryFolder` ends with the separator.
    FileStoreReader(HostSystem& system, std::string executablePath, std::string temporaryFolder);

    // The local path of an additional file, or of a folder (ending with the separator) whose
    // whole content is then extracted; the empty text when it is not found, is corrupt (its
    // CRC-32 differs: no file is left), or the path is refused (it would leave the folder). An
    // existing extracted file is reused as it is. The empty path extracts the whole store. An
    // executable without a store resolves paths against its own folder.
    std::string additionalFile(std::string_view relativePath);

    // What the store holds, folders before their content, paths joined with '/'; the stored
    // size is a file's compressed bytes and CRC. None when the executable carries no store or
    // the tree does not fit the store.
    struct Listed {
        std::string path;
        bool folder = false;
        std::uint32_t storedSize = 0;
    };
    std::optional<std::vector<Listed>> list();

private:
    struct Entry {
        std::uint32_t kind = 0;
        std::string name;
        std::uint32_t size = 0;
        std::int64_t contentOffset = 0;
    };

    // The root folder's content, when the file carries a valid store.
    std::optional<Entry> openStore(BinaryFile& file);
    // The entry at `offset`, when its header and content fit in the `remaining` bytes.
    std::optional<Entry> readEntry(BinaryFile& file, std::int64_t offset, std::uint64_t remaining);
    std::optional<Entry> findChild(BinaryFile& file, const Entry& folder, std::string_view name);
    bool extractFile(BinaryFile& file, const Entry& entry, const std::string& destination);
    bool extractFolder(BinaryFile& file, const Entry& folder, const std::string& destination, int depth);
    bool listFolder(BinaryFile& file, const Entry& folder, const std::string& prefix, int depth,
                    std::vector<Listed>& out);
    std::string besideExecutable(const std::string& relativePath);

    HostSystem& system_;
    std::string executablePath_;
    std::string extraFolder_;
};

} // namespace lumox::package
