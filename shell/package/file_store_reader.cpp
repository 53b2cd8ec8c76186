/*
 * Finds files and folders in the store at the end of the executable and unpacks them below a
 * temporary folder, or lists the whole tree. Each public request opens the executable anew;
 * openStore() checks the trailer and returns the root entry, and from there readEntry() decodes
 * one header at a time. There is no index: a walk reaches the next sibling by adding up sizes,
 * with the bytes left in the parent as its limit. Without a store, additionalFile() looks beside
 * the executable instead.
 */
#include "shell/package/file_store_reader.h"

#include "engine/platform/code_page.h"
#include "shell/package/letter_case.h"
#include "shell/package/byte_reader.h"
#include "shell/package/file_store_format.h"
#include "shell/package/relative_path.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace lumox::package {
namespace {

bool readU32(BinaryFile& file, std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!file.read(bytes, 4)) return false;
    value = ByteReader(bytes).u32();
    return true;
}

} // namespace

// "_extra" is appended directly to temporaryFolder, which therefore must end with a separator; the
// result ends with one too, as the extraction code expects of its folders.
FileStoreReader::FileStoreReader(HostSystem& system, std::string executablePath,
                                 std::string temporaryFolder)
    : system_(system), executablePath_(std::move(executablePath)),
      extraFolder_(std::move(temporaryFolder) + "_extra" + kPathSeparator) {}

// Decodes the header at `offset` and proves that the header and its content both fit in
// `remaining`. The walks depend on this: their subtraction can't go below zero, and every entry
// advances them by at least 12 bytes, so they end.
std::optional<FileStoreReader::Entry> FileStoreReader::readEntry(BinaryFile& file, std::int64_t offset,
                                                                 std::uint64_t remaining) {
    Entry entry;
    std::uint32_t units = 0;
    // 12 bytes are the kind, name count and size of an entry with an empty name.
    if (remaining < 12 || !file.seek(offset) || !readU32(file, entry.kind) || !readU32(file, units)) {
        return std::nullopt;
    }
    // Computed in 64 bits so that a huge count can't wrap. The root name with its NUL has 12
    // units, giving a header of 12 + 24 = 36 bytes.
    const std::uint64_t header = 12 + std::uint64_t(units) * 2;
    if (units > kMaxEntryNameUnits || header > remaining) return std::nullopt;
    // Allocated only after the count has passed both limits.
    std::vector<std::uint8_t> nameBytes(std::size_t(units) * 2);
    if (!file.read(nameBytes.data(), nameBytes.size()) || !readU32(file, entry.size)) return std::nullopt;
    // The subtraction can't underflow, because header was already found to be no larger than
    // remaining.
    if (entry.size > remaining - header) return std::nullopt;

    std::u16string name;
    for (std::size_t i = 0; i + 1 < nameBytes.size(); i += 2) {
        const char16_t unit = char16_t(nameBytes[i] | nameBytes[i + 1] << 8);
        if (unit == 0) break;
        name += unit;
    }
    entry.name = WideToAnsi(name);
    entry.contentOffset = offset + std::int64_t(header);
    return entry;
}

// Works backwards from the end of the file. With a size of 1000 and a length of 200, the magic is
// at 1000 - 8 - 200 = 792 and the root entry at 796 with 196 bytes available.
std::optional<FileStoreReader::Entry> FileStoreReader::openStore(BinaryFile& file) {
    const std::int64_t size = file.size();
    std::uint32_t marker = 0, length = 0;
    if (size < std::int64_t(kStoreTrailer) || !file.seek(size - 4) || !readU32(file, marker) || marker == 0) {
        return std::nullopt;
    }
    if (!file.seek(size - 8) || !readU32(file, length)) return std::nullopt;
    const std::int64_t start = size - std::int64_t(kStoreTrailer) - std::int64_t(length);
    char magic[4];
    // The length is tested against the magic's size first, which keeps length - 4 below from
    // wrapping.
    if (length < sizeof magic || start < 0 || !file.seek(start) || !file.read(magic, sizeof magic) ||
        std::memcmp(magic, kStoreMagic, sizeof magic) != 0) {
        return std::nullopt;
    }
    std::optional<Entry> root = readEntry(file, start + 4, length - 4);
    if (!root || root->kind == kEntryFile || !equalsIgnoringCase(root->name, kStoreRootName)) {
        return std::nullopt;
    }
    return root;
}

// Looks at direct children only and returns the first match, ignoring letter case. A malformed
// entry ends the search like a missing name, since the position of the next sibling is then
// unknown.
std::optional<FileStoreReader::Entry> FileStoreReader::findChild(BinaryFile& file, const Entry& folder,
                                                                 std::string_view name) {
    std::int64_t offset = folder.contentOffset;
    std::uint64_t remaining = folder.size;
    while (remaining > 0) {
        std::optional<Entry> entry = readEntry(file, offset, remaining);
        if (!entry) return std::nullopt;
        if (equalsIgnoringCase(entry->name, name)) return entry;
        // The content is skipped unread: an entry at 100 with a 20-byte header and size 50 has its
        // next sibling at 170, and remaining drops by 70.
        const std::int64_t next = entry->contentOffset + entry->size;
        remaining -= std::uint64_t(next - offset);
        offset = next;
    }
    return std::nullopt;
}

// Inflates one entry to `destination` in fixed-size pieces, summing the CRC of the output on the
// way. The stored CRC can be compared only at the end, so bytes reach the disk before they are
// verified and the file is removed if anything fails.
bool FileStoreReader::extractFile(BinaryFile& file, const Entry& entry, const std::string& destination) {
    // An existing file counts as already extracted, so a repeated request neither inflates nor
    // overwrites it.
    if (system_.fileExists(destination)) return true;
    if (entry.size < 4 || !file.seek(entry.contentOffset)) return false;

    BinaryFile out(destination, "wb");
    if (!out) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        // Closed before removal, because Windows does not delete a file the C library still holds
        // open.
        out.close();
        system_.removeFile(destination);
        return false;
    }
    std::uint8_t in[kExtractBuffer], buffer[kExtractBuffer];
    // The last 4 bytes are the CRC and must not be fed to zlib.
    std::uint64_t streamLeft = entry.size - 4;
    uLong crc = crc32(0, nullptr, 0);
    int result = Z_OK;
    bool ok = true;
    bool needInput = true;  // false while zlib may still hold output for a full buffer
    while (ok && result != Z_STREAM_END) {
        if (z.avail_in == 0 && needInput) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(kExtractBuffer, streamLeft));
            if (want == 0 || !file.read(in, want)) {
                ok = false;  // the data ends before the stream does
                break;
            }
            streamLeft -= want;
            z.next_in = in;
            z.avail_in = uInt(want);
        }
        z.next_out = buffer;
        z.avail_out = uInt(sizeof buffer);
        result = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = sizeof buffer - z.avail_out;
        // A full output buffer may mean more is pending, so the next round calls inflate again
        // without reading. Otherwise a stream whose input is used up would be taken for truncated.
        needInput = z.avail_out != 0;
        // This happens when the output filled the buffer exactly and nothing was left over; zlib
        // then reports no progress, which is not an error here.
        if (result == Z_BUF_ERROR && z.avail_in == 0) {
            needInput = true;  // nothing was pending; more input is wanted
            result = Z_OK;
        }
        if (result != Z_OK && result != Z_STREAM_END) ok = false;
        if (ok && made > 0) {
            crc = crc32(crc, buffer, uInt(made));
            ok = out.write(buffer, made);
        }
    }
    inflateEnd(&z);

    std::uint32_t stored = 0;
    // Seeks to the CRC explicitly, since the stream may end before all of its bytes have been
    // read.
    ok = ok && file.seek(entry.contentOffset + entry.size - 4) && readU32(file, stored) &&
         stored == std::uint32_t(crc);
    // close() comes first in the expression so that it runs even after a failure; it can also turn
    // success into failure when the last buffered bytes can't be written.
    ok = out.close() && ok;
    if (!ok) system_.removeFile(destination);
    return ok;
}

// Creates the folder, then unpacks its children depth first. A malformed entry or a failed
// subfolder stops the whole walk, and files already written stay in place.
bool FileStoreReader::extractFolder(BinaryFile& file, const Entry& folder, const std::string& destination,
                                    int depth) {
    if (depth > kMaxFolderDepth || !system_.createDirectory(destination)) return false;
    std::int64_t offset = folder.contentOffset;
    std::uint64_t remaining = folder.size;
    while (remaining > 0) {
        const std::optional<Entry> entry = readEntry(file, offset, remaining);
        if (!entry) return false;
        // Names that would leave the folder are not extracted; a corrupt file is left out.
        if (isSafeEntryName(entry->name)) {
            if (entry->kind == kEntryFile) {
                extractFile(file, *entry, destination + entry->name);
            } else if (!extractFolder(file, *entry, destination + entry->name + kPathSeparator, depth + 1)) {
                return false;
            }
        }
        const std::int64_t next = entry->contentOffset + entry->size;
        remaining -= std::uint64_t(next - offset);
        offset = next;
    }
    return true;
}

// Adds each folder before its children, with paths joined by "/" on every platform. `out` may hold
// a partial list on failure; list() discards it.
bool FileStoreReader::listFolder(BinaryFile& file, const Entry& folder, const std::string& prefix, int depth,
                                 std::vector<Listed>& out) {
    if (depth > kMaxFolderDepth) return false;
    std::int64_t offset = folder.contentOffset;
    std::uint64_t remaining = folder.size;
    while (remaining > 0) {
        const std::optional<Entry> entry = readEntry(file, offset, remaining);
        if (!entry) return false;
        const std::string path = prefix + entry->name;
        out.push_back({path, entry->kind != kEntryFile, entry->size});
        if (entry->kind != kEntryFile && !listFolder(file, *entry, path + "/", depth + 1, out)) return false;
        const std::int64_t next = entry->contentOffset + entry->size;
        remaining -= std::uint64_t(next - offset);
        offset = next;
    }
    return true;
}

std::optional<std::vector<FileStoreReader::Listed>> FileStoreReader::list() {
    BinaryFile file = BinaryFile::openSharedForReading(executablePath_);
    if (!file) return std::nullopt;
    // The root's own name is left out: its children start with an empty prefix.
    const std::optional<Entry> root = openStore(file);
    std::vector<Listed> out;
    if (!root || !listFolder(file, *root, "", 0, out)) return std::nullopt;
    return out;
}

// A folder is returned with a trailing separator and a file without one, the same form
// additionalFile() gives for unpacked entries. An executable path without a slash makes the lookup
// relative to the current directory.
std::string FileStoreReader::besideExecutable(const std::string& relativePath) {
    const std::size_t slash = executablePath_.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : executablePath_.substr(0, slash + 1);
    const std::string path = folder + relativePath;
    if (system_.fileExists(path)) return path;
    if (system_.directoryExists(path)) return path.empty() || path.back() == kPathSeparator ? path : path + kPathSeparator;
    return {};
}

// Walks the path one part at a time, creating the matching temporary folder at each step. For
// "a/b.txt" it makes the folder "a" below extraFolder_ and extracts only b.txt; if the last part
// is a folder, its whole subtree is extracted.
std::string FileStoreReader::additionalFile(std::string_view relativePath) {
    const std::optional<std::vector<std::string>> parts = splitRelativePath(relativePath);
    if (!parts) return {};
    std::string joined;
    // Rejoined with the platform's separator for the lookup beside the executable.
    for (const auto& part : *parts) joined += (joined.empty() ? "" : std::string(1, kPathSeparator)) + part;

    BinaryFile file = BinaryFile::openSharedForReading(executablePath_);
    if (!file) return {};
    std::optional<Entry> folder = openStore(file);
    if (!folder) return besideExecutable(joined);

    std::string destination = extraFolder_;
    if (!system_.createDirectory(destination)) return {};
    for (std::size_t i = 0; i < parts->size(); ++i) {
        std::optional<Entry> entry = findChild(file, *folder, (*parts)[i]);
        // The stored spelling of the name builds the path, so it is the stored name that gets
        // checked, not the requested one.
        if (!entry || !isSafeEntryName(entry->name)) return {};
        if (entry->kind == kEntryFile) {
            // A file ends the walk only as the path's last part.
            if (i + 1 != parts->size()) return {};
            const std::string path = destination + entry->name;
            return extractFile(file, *entry, path) ? path : std::string();
        }
        destination += entry->name + kPathSeparator;
        if (!system_.createDirectory(destination)) return {};
        // The next part is searched among this folder's children.
        folder = entry;
    }
    // The walk ended on a folder that was created above, and extractFolder() creates it again, so
    // createDirectory() has to succeed for an existing folder.
    return extractFolder(file, *folder, destination, 0) ? destination : std::string();
}

} // namespace lumox::package
