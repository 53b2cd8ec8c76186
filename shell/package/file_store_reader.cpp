/*
 * Finds the file store at the end of the executable and lists it or extracts parts of it to a
 * temporary folder. openStore works backwards from the last bytes to the root entry; from there
 * readEntry decodes one header at a time and each walk steps from sibling to sibling by content
 * size. Every entry is held to the bytes left in its parent, which the walks rely on for their
 * arithmetic. Lookups by path go down through findChild, then hand over to extractFile or
 * extractFolder, and file contents pass through inflateEntry. Problems are returned as text or
 * sent to the reporter.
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

// "_extra" is joined on without a separator, so where '/' separates paths "/tmp/a" gives
// "/tmp/a_extra/". The trailing separator lets entry names be appended directly.
FileStoreReader::FileStoreReader(HostSystem& system, std::string executablePath,
                                 std::string temporaryFolder)
    : system_(system), executablePath_(std::move(executablePath)),
      extraFolder_(std::move(temporaryFolder) + "_extra" + kPathSeparator) {}

// `remaining` is the number of bytes left in the enclosing folder from `offset` on. A returned
// entry, header and content, fits inside it; none means that it does not fit or cannot be read.
std::optional<FileStoreReader::Entry> FileStoreReader::readEntry(BinaryFile& file, std::int64_t offset,
                                                                 std::uint64_t remaining) {
    Entry entry;
    std::uint32_t units = 0;
    // 12 bytes is the smallest entry: kind, name count and size, with an empty name.
    if (remaining < 12 || !file.seek(offset) || !readU32(file, entry.kind) || !readU32(file, units)) {
        return std::nullopt;
    }
    // Widened to 64 bits so that a huge count cannot wrap. Five units give 12 + 10 = 22 bytes.
    const std::uint64_t header = 12 + std::uint64_t(units) * 2;
    // Both limits are tested before the name buffer is allocated, so a damaged count cannot ask
    // for gigabytes.
    if (units > kMaxEntryNameUnits || header > remaining) return std::nullopt;
    std::vector<std::uint8_t> nameBytes(std::size_t(units) * 2);
    if (!file.read(nameBytes.data(), nameBytes.size()) || !readU32(file, entry.size)) return std::nullopt;
    // The subtraction cannot wrap, because the header was found to fit above.
    if (entry.size > remaining - header) return std::nullopt;

    std::u16string name;
    for (std::size_t i = 0; i + 1 < nameBytes.size(); i += 2) {
        const char16_t unit = char16_t(nameBytes[i] | nameBytes[i + 1] << 8);
        // The count may include the terminating NUL, which is not part of the name.
        if (unit == 0) break;
        name += unit;
    }
    entry.name = WideToAnsi(name);
    entry.contentOffset = offset + std::int64_t(header);
    return entry;
}

void FileStoreReader::report(const std::string& storePath, const std::string& reason) const {
    // Without a reporter the message is dropped and the caller's result is the same.
    if (report_) report_(storePath, reason);
}

std::optional<FileStoreReader::Entry> FileStoreReader::openStore(BinaryFile& file) {
    const std::int64_t size = file.size();
    std::uint32_t marker = 0, length = 0;
    // The marker is the last four bytes and the length the four before it. A missing or zero
    // marker means that there is no store, which is not reported.
    if (size < std::int64_t(kStoreTrailer) || !file.seek(size - 4) || !readU32(file, marker) || marker == 0) {
        return std::nullopt;
    }
    if (!file.seek(size - 8) || !readU32(file, length)) return std::nullopt;
    // For a 1000-byte file with length 100 the store starts at 1000 - 8 - 100 = 892. The root
    // entry then starts at 896 and has 96 bytes, up to the trailer at 992.
    const std::int64_t start = size - std::int64_t(kStoreTrailer) - std::int64_t(length);
    char magic[4];
    // The length must cover at least the magic, or `length - 4` below would wrap to a huge number.
    if (length < sizeof magic || start < 0 || !file.seek(start) || !file.read(magic, sizeof magic) ||
        std::memcmp(magic, kStoreMagic, sizeof magic) != 0) {
        return std::nullopt;
    }
    // From here on the file carries a store: what is wrong with it is damage, not absence.
    std::optional<Entry> root = readEntry(file, start + 4, length - 4);
    if (!root) {
        report("", "the root folder's size or name length does not fit the store");
        return std::nullopt;
    }
    // Any non-zero kind is taken as a folder, so only the file kind is refused here.
    if (root->kind == kEntryFile || !equalsIgnoringCase(root->name, kStoreRootName)) {
        report("", "the root entry is not the folder \"Application\"");
        return std::nullopt;
    }
    return root;
}

// Looks at direct children only and returns the first match. An unreadable entry ends the search
// as if the name were absent, since the next sibling cannot be located without its size.
std::optional<FileStoreReader::Entry> FileStoreReader::findChild(BinaryFile& file, const Entry& folder,
                                                                 std::string_view name) {
    std::int64_t offset = folder.contentOffset;
    std::uint64_t remaining = folder.size;
    while (remaining > 0) {
        std::optional<Entry> entry = readEntry(file, offset, remaining);
        if (!entry) return std::nullopt;
        if (equalsIgnoringCase(entry->name, name)) return entry;
        // Content is skipped unread. Each step advances by at least the 12-byte header, so the
        // loop ends, and readEntry's limits keep `remaining` from wrapping.
        const std::int64_t next = entry->contentOffset + entry->size;
        remaining -= std::uint64_t(next - offset);
        offset = next;
    }
    return std::nullopt;
}

// Streams the content to `sink` piece by piece and returns null on success or the reason for the
// failure. The checksum is compared last, so the sink has already received the data when a
// mismatch is found.
const char* FileStoreReader::inflateEntry(BinaryFile& file, const Entry& entry, const Sink& sink) {
    if (entry.size < 4 || !file.seek(entry.contentOffset)) return "its data is cut short";
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "zlib cannot start";
    std::uint8_t in[kExtractBuffer], buffer[kExtractBuffer];
    // The last four bytes are the stored CRC-32 and must not be fed to zlib.
    std::uint64_t streamLeft = entry.size - 4;
    uLong crc = crc32(0, nullptr, 0);
    int result = Z_OK;
    const char* problem = nullptr;
    bool needInput = true;  // false while zlib may still hold output for a full buffer
    while (!problem && result != Z_STREAM_END) {
        if (z.avail_in == 0 && needInput) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(kExtractBuffer, streamLeft));
            if (want == 0 || !file.read(in, want)) {
                problem = "its compressed data is cut short";  // the data ends before the stream does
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
        // A completely filled buffer may mean that zlib holds more output, so inflate is called
        // again before more input is read.
        needInput = z.avail_out != 0;
        // This happens when the output ended exactly at the buffer's end: the extra call finds
        // nothing pending and no input, which is no damage.
        if (result == Z_BUF_ERROR && z.avail_in == 0) {
            needInput = true;  // nothing was pending; more input is wanted
            result = Z_OK;
        }
        // Other codes end the loop, including a request for a preset dictionary, which the store
        // has no place for.
        if (result != Z_OK && result != Z_STREAM_END) problem = "its compressed data is damaged";
        if (!problem && made > 0) {
            crc = crc32(crc, buffer, uInt(made));
            if (!sink(buffer, made)) problem = "cannot be written";
        }
    }
    // Failures inside the loop leave it through `problem` and do not return, so zlib's state is
    // released on all of them.
    inflateEnd(&z);
    if (problem) return problem;

    std::uint32_t stored = 0;
    // The checksum is located from the entry's end, because reading in blocks says nothing about
    // where the stream itself stopped.
    if (!file.seek(entry.contentOffset + entry.size - 4) || !readU32(file, stored)) return "its data is cut short";
    return stored == std::uint32_t(crc) ? nullptr : "its data is damaged (CRC-32 mismatch)";
}

const char* FileStoreReader::extractFile(BinaryFile& file, const Entry& entry, const std::string& destination) {
    // A file already at the destination counts as extracted, so asking again does not inflate it
    // again.
    if (system_.fileExists(destination)) return nullptr;
    BinaryFile out(destination, "wb");
    if (!out) return "cannot be written";
    const char* problem = inflateEntry(file, entry, [&](const std::uint8_t* bytes, std::size_t size) {
        return out.write(bytes, size);
    });
    // Closing flushes the last bytes, so its failure is a write failure too; an earlier reason is
    // kept. It also has to come before the removal, as Windows may refuse to delete an open file.
    if (!out.close() && !problem) problem = "cannot be written";
    // A partial file left behind would pass the existence test above on the next call and be
    // handed out as complete.
    if (problem) system_.removeFile(destination);
    return problem;
}

// False stops the whole extraction, through all levels of the recursion: too deep a tree, a folder
// that cannot be created or an entry that does not fit. A single bad file or refused name is only
// reported, and the walk goes on with its next sibling. What was already written stays.
bool FileStoreReader::extractFolder(BinaryFile& file, const Entry& folder, const std::string& storePath,
                                    const std::string& destination, int depth) {
    if (depth > kMaxFolderDepth) {
        report(storePath, "the tree is nested deeper than " + std::to_string(kMaxFolderDepth) + " folders");
        return false;
    }
    if (!system_.createDirectory(destination)) {
        report(storePath, "the folder cannot be created");
        return false;
    }
    std::int64_t offset = folder.contentOffset;
    std::uint64_t remaining = folder.size;
    while (remaining > 0) {
        const std::optional<Entry> entry = readEntry(file, offset, remaining);
        if (!entry) {
            report(storePath, "an entry's size or name length does not fit this folder; the rest of it is left out");
            return false;
        }
        const bool isFile = entry->kind == kEntryFile;
        // Paths in reports use '/', while the destination uses the platform's separator.
        const std::string path = storePath + entry->name + (isFile ? "" : "/");
        // Names that would leave the folder are not extracted; a corrupt file is left out.
        if (const char* unsafe = unsafeEntryNameReason(entry->name)) {
            // A refused folder is skipped with everything below it, since the step to the next
            // sibling uses its full size.
            report(path, std::string("refused: ") + unsafe);
        } else if (isFile) {
            if (const char* problem = extractFile(file, *entry, destination + entry->name)) report(path, problem);
        } else if (!extractFolder(file, *entry, path, destination + entry->name + kPathSeparator, depth + 1)) {
            return false;
        }
        const std::int64_t next = entry->contentOffset + entry->size;
        remaining -= std::uint64_t(next - offset);
        offset = next;
    }
    return true;
}

// Follows the same walk as extractFolder but writes nothing. A folder with a refused name is
// reported and still entered, so its contents are listed too.
bool FileStoreReader::listFolder(BinaryFile& file, const Entry& folder, const std::string& prefix, int depth,
                                 bool checkContent, std::vector<Listed>& out) {
    if (depth > kMaxFolderDepth) {
        report(prefix, "the tree is nested deeper than " + std::to_string(kMaxFolderDepth) + " folders");
        return false;
    }
    std::int64_t offset = folder.contentOffset;
    std::uint64_t remaining = folder.size;
    while (remaining > 0) {
        const std::optional<Entry> entry = readEntry(file, offset, remaining);
        if (!entry) {
            report(prefix, "an entry's size or name length does not fit this folder; the rest of it is left out");
            return false;
        }
        const bool isFile = entry->kind == kEntryFile;
        const std::string path = prefix + entry->name;
        // Added before the checks, so refused and damaged entries appear in the list as well.
        out.push_back({path, !isFile, entry->size});
        if (const char* unsafe = unsafeEntryNameReason(entry->name)) {
            report(path + (isFile ? "" : "/"), std::string("refused: ") + unsafe);
        } else if (isFile && checkContent) {
            // The sink discards the data; the call is made only to test the stream and its
            // checksum.
            if (const char* problem = inflateEntry(file, *entry, [](const std::uint8_t*, std::size_t) { return true; })) {
                report(path, problem);
            }
        }
        if (!isFile && !listFolder(file, *entry, path + "/", depth + 1, checkContent, out)) return false;
        const std::int64_t next = entry->contentOffset + entry->size;
        remaining -= std::uint64_t(next - offset);
        offset = next;
    }
    return true;
}

std::optional<std::vector<FileStoreReader::Listed>> FileStoreReader::list(bool checkContent) {
    BinaryFile file = BinaryFile::openSharedForReading(executablePath_);
    if (!file) return std::nullopt;
    const std::optional<Entry> root = openStore(file);
    if (!root) return std::nullopt;
    std::vector<Listed> out;
    // The result is ignored on purpose: after damage, the entries found so far are still returned,
    // and the reporter has the reason.
    listFolder(file, *root, "", 0, checkContent, out);
    return out;
}

std::string FileStoreReader::besideExecutable(const std::string& relativePath) {
    const std::size_t slash = executablePath_.find_last_of("\\/");
    // Without a slash in the executable's path the folder is empty, and the file is looked up
    // relative to the current directory.
    const std::string folder = slash == std::string::npos ? std::string() : executablePath_.substr(0, slash + 1);
    const std::string path = folder + relativePath;
    if (system_.fileExists(path)) return path;
    // A folder comes back with a trailing separator, like the extracted folders of additionalFile.
    if (system_.directoryExists(path)) return path.empty() || path.back() == kPathSeparator ? path : path + kPathSeparator;
    return {};
}

// Returns the path of the extracted file, or of the folder with a trailing separator; empty means
// failure. Only what the path names is extracted, along with the folders leading to it.
std::string FileStoreReader::additionalFile(std::string_view relativePath) {
    const std::optional<std::vector<std::string>> parts = splitRelativePath(relativePath);
    if (!parts) return {};
    std::string joined;
    for (const auto& part : *parts) joined += (joined.empty() ? "" : std::string(1, kPathSeparator)) + part;

    BinaryFile file = BinaryFile::openSharedForReading(executablePath_);
    if (!file) return {};
    std::optional<Entry> folder = openStore(file);
    // openStore also returns none for a damaged root, after reporting it, so that case looks
    // beside the executable as well.
    if (!folder) return besideExecutable(joined);

    std::string destination = extraFolder_;
    std::string storePath;
    if (!system_.createDirectory(destination)) return {};
    for (std::size_t i = 0; i < parts->size(); ++i) {
        std::optional<Entry> entry = findChild(file, *folder, (*parts)[i]);
        // The lookup ignores letter case, so "DATA" finds "Data", and the paths below are built
        // from the store's own spelling. That stored name is therefore the one to check before it
        // joins a destination.
        if (!entry || !isSafeEntryName(entry->name)) return {};
        storePath += entry->name;
        if (entry->kind == kEntryFile) {
            // A file ends the walk only as the path's last part.
            if (i + 1 != parts->size()) return {};
            const std::string path = destination + entry->name;
            const char* problem = extractFile(file, *entry, path);
            if (problem) report(storePath, problem);
            return problem ? std::string() : path;
        }
        storePath += '/';
        destination += entry->name + kPathSeparator;
        // extractFile does not create parent folders, so each level must exist before the walk
        // goes deeper.
        if (!system_.createDirectory(destination)) return {};
        folder = entry;
    }
    // The path ended on a folder, so its whole subtree is extracted, with the depth counted from
    // this folder. A file that failed on its own has been reported and does not turn the result
    // empty.
    return extractFolder(file, *folder, storePath, destination, 0) ? destination : std::string();
}

} // namespace lumox::package
