// The additional files of a package: found in the store appended to the executable and
// extracted on first use into "_extra" inside the temporary folder. The store is never loaded
// whole; a lookup seeks over entries and a file inflates through 4096-byte buffers.
#pragma once

#include "shell/package/binary_file.h"
#include "shell/package/host_system.h"

#include <cstdint>
#include <functional>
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
    // size is a file's compressed bytes and CRC. An entry whose size or name length does not fit
    // its folder ends the listing of that folder (and is reported). With `checkContent` every
    // file is inflated and its CRC-32 compared (a mismatch is reported). None when the executable
    // carries no store, or its root entry is damaged (reported).
    struct Listed {
        std::string path;
        bool folder = false;
        std::uint32_t storedSize = 0;
    };
    std::optional<std::vector<Listed>> list(bool checkContent = false);

    // Told of every entry that is left out, by its path in the store ('/'-joined, a folder's
    // ending with '/', the root's empty) and why: a refused name (the entry is listed but never
    // extracted), damaged data, a tree nested too deep, or size and name-length fields that do
    // not fit the folder around them.
    using Reporter = std::function<void(const std::string& storePath, const std::string& reason)>;
    void setReporter(Reporter reporter) { report_ = std::move(reporter); }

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
    // Inflates a file's data into `sink`, checking its CRC-32: null when it is sound, else why not.
    using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t size)>;
    const char* inflateEntry(BinaryFile& file, const Entry& entry, const Sink& sink);
    // Null when the file is in place afterwards, else why not (no file is then left).
    const char* extractFile(BinaryFile& file, const Entry& entry, const std::string& destination);
    bool extractFolder(BinaryFile& file, const Entry& folder, const std::string& storePath,
                       const std::string& destination, int depth);
    bool listFolder(BinaryFile& file, const Entry& folder, const std::string& prefix, int depth,
                    bool checkContent, std::vector<Listed>& out);
    void report(const std::string& storePath, const std::string& reason) const;
    std::string besideExecutable(const std::string& relativePath);

    HostSystem& system_;
    std::string executablePath_;
    std::string extraFolder_;
    Reporter report_;
};

} // namespace lumox::package
