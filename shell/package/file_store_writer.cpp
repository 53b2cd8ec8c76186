/*
 * Collects files and folders in a tree in memory, then writes that tree behind an executable as a
 * store. The add methods split a path, walk or create its folders and hang a node under the last
 * one, while files given by path are opened only when appendTo runs. appendTo writes the magic,
 * the root entry with everything below it, and a trailer of total length and marker. An entry's
 * size is known only after its content, so it is first written as zero and patched later. Failures
 * leave their message in the shared error_.
 */
#include "shell/package/file_store_writer.h"

#include "shell/package/letter_case.h"
#include "shell/package/binary_file.h"
#include "shell/package/byte_writer.h"
#include "shell/package/counted_text.h"
#include "shell/package/file_store_format.h"
#include "shell/package/relative_path.h"

#include <zlib.h>

#include <limits>

namespace lumox::package {
namespace {

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

} // namespace

// Children are written in the order they were added. A node created for a missing parent relies on
// the defaults: a folder with no source.
struct FileStoreWriter::Node {
    std::string name;
    bool folder = true;
    std::variant<std::monostate, std::string, Bytes> source;  // a file's path or bytes
    std::vector<std::unique_ptr<Node>> children;

    // Ignores letter case because lookups in the store do so too. The pointer stays valid while
    // the children vector grows, since the nodes themselves live on the heap.
    Node* child(std::string_view childName) const {
        for (const auto& c : children) {
            if (equalsIgnoringCase(c->name, childName)) return c.get();
        }
        return nullptr;
    }
};

// The output file with the size fields that are patched once their content is written.
class FileStoreWriter::Output {
public:
    // This mode updates an existing file without truncating it, and fails when the file does not
    // exist.
    explicit Output(const std::string& path) : file(path, "r+b") {}

    bool writeBytes(ByteSpan bytes) { return file.write(bytes.data(), bytes.size()); }
    bool writeU32(std::uint32_t v) {
        ByteWriter w;
        w.u32(v);
        return writeBytes(w.data());
    }
    // Writes `value` at `offset` and returns to the end.
    bool patchU32(std::int64_t offset, std::uint32_t value) {
        // The return to the end matters: the next entry is written at the current position, and
        // the enclosing folder measures its own size from there.
        return file.seek(offset) && writeU32(value) && file.seek(0, SEEK_END);
    }

    BinaryFile file;
};

FileStoreWriter::FileStoreWriter() : root_(std::make_unique<Node>()) { root_->name = kStoreRootName; }
// Defined here because destroying root_ needs the complete Node, which the header only declares.
FileStoreWriter::~FileStoreWriter() = default;

// Walks the first `count` parts from the root; zero gives the root itself. A failure leaves the
// tree unchanged: a file in the way can be met only among existing nodes, thus before the first
// folder is created.
FileStoreWriter::Node* FileStoreWriter::folderFor(const std::vector<std::string>& parts, std::size_t count) {
    Node* folder = root_.get();
    for (std::size_t i = 0; i < count; ++i) {
        Node* next = folder->child(parts[i]);
        if (!next) {
            auto created = std::make_unique<Node>();
            created->name = parts[i];
            next = created.get();
            folder->children.push_back(std::move(created));
        } else if (!next->folder) {
            error_ = quoted(parts[i]) + " is a file, not a folder";
            return nullptr;
        }
        folder = next;
    }
    return folder;
}

bool FileStoreWriter::add(std::string_view relativePath,
                          std::variant<std::monostate, std::string, Bytes> source) {
    const auto parts = splitRelativePath(relativePath);
    if (!parts || parts->empty()) {
        error_ = "unsafe or empty path " + quoted(relativePath);
        return false;
    }
    const bool isFolder = std::holds_alternative<std::monostate>(source);
    Node* parent = folderFor(*parts, parts->size() - 1);
    if (!parent) return false;
    if (Node* existing = parent->child(parts->back())) {
        // Adding an existing folder again changes nothing and succeeds, whether it was added by
        // name or created as a parent.
        if (isFolder && existing->folder) return true;
        error_ = quoted(relativePath) + " is already in the store";
        return false;
    }
    auto node = std::make_unique<Node>();
    node->name = parts->back();
    node->folder = isFolder;
    node->source = std::move(source);
    parent->children.push_back(std::move(node));
    return true;
}

bool FileStoreWriter::addFile(std::string_view relativePath, std::string sourcePath) {
    return add(relativePath, std::move(sourcePath));
}

bool FileStoreWriter::addFileBytes(std::string_view relativePath, Bytes content) {
    return add(relativePath, std::move(content));
}

bool FileStoreWriter::addFolder(std::string_view relativePath) { return add(relativePath, std::monostate{}); }

// Writes the zlib stream and then the CRC-32 of the uncompressed bytes.
bool FileStoreWriter::writeFileContent(Output& out, const Node& node, int level) {
    BinaryFile source;
    const Bytes* bytes = std::get_if<Bytes>(&node.source);
    if (const auto* path = std::get_if<std::string>(&node.source)) {
        // Only a regular file is packed: a link, FIFO or device named by the tree is refused.
        std::string problem;
        source = BinaryFile::openRegularFile(*path, true, &problem);
        if (!source) {
            error_ = quoted(*path) + " " + problem;
            return false;
        }
    }
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) {
        error_ = "zlib cannot start";
        return false;
    }
    std::uint8_t in[64 * 1024], buffer[64 * 1024];
    std::size_t offset = 0;
    uLong crc = crc32(0, nullptr, 0);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    // The round that passes Z_FINISH is the last, so empty content still gets one round and a
    // valid stream.
    while (ok && flush != Z_FINISH) {
        std::size_t got;
        if (bytes) {
            // 70000 bytes go in as 65536 without a flush, then 4464 with Z_FINISH.
            got = std::min(sizeof in, bytes->size() - offset);
            z.next_in = const_cast<Bytef*>(bytes->data() + offset);
            offset += got;
            flush = offset == bytes->size() ? Z_FINISH : Z_NO_FLUSH;
        } else {
            got = source.readSome(in, sizeof in);
            z.next_in = in;
            // A short read marks the end. A file of exactly 65536 bytes therefore takes a second
            // round, with no input and Z_FINISH.
            flush = got < sizeof in ? Z_FINISH : Z_NO_FLUSH;
        }
        z.avail_in = uInt(got);
        // Must come before deflate, which moves next_in forward.
        crc = crc32(crc, z.next_in, uInt(got));
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            ok = out.writeBytes(ByteSpan(buffer, sizeof buffer - z.avail_out));
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    if (!ok) error_ = "cannot write the store";
    return ok && out.writeU32(std::uint32_t(crc));
}

// Writes kind, name, size and content, calling itself for each child of a folder. Inner sizes are
// patched before outer ones.
bool FileStoreWriter::writeEntry(Output& out, const Node& node, int level) {
    ByteWriter header;
    header.u32(node.folder ? kEntryFolder : kEntryFile);
    writeCountedText(header, node.name);
    if (!out.writeBytes(header.data())) return false;
    const std::int64_t sizeOffset = out.file.tell();
    if (!out.writeU32(0)) return false;

    bool ok = true;
    if (node.folder) {
        for (const auto& child : node.children) ok = ok && writeEntry(out, *child, level);
    } else {
        ok = writeFileContent(out, node, level);
    }
    if (!ok) return false;
    // Leaves out the size field's own 4 bytes: with the field at 100 and the content ending at
    // 150, the size is 46.
    const std::int64_t size = out.file.tell() - sizeOffset - 4;
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        error_ = quoted(node.name) + " is larger than a store can hold";
        return false;
    }
    return out.patchU32(sizeOffset, std::uint32_t(size));
}

bool FileStoreWriter::appendTo(const std::string& path, int level) {
    Output out(path);
    if (!out.file || !out.file.seek(0, SEEK_END)) {
        error_ = "cannot open " + quoted(path) + " for writing";
        return false;
    }
    const std::int64_t start = out.file.tell();
    if (!out.writeBytes(crypto::asBytes(std::string_view(kStoreMagic, sizeof kStoreMagic))) ||
        !writeEntry(out, *root_, level)) {
        if (error_.empty()) error_ = "cannot write the store";
        return false;
    }
    // Counts the magic and the root entry but not the trailer. A store from 1000 to 1300 gets
    // length 300, and the file ends at 1308.
    const std::int64_t length = out.file.tell() - start;
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        error_ = "the store is larger than 4 GB";
        return false;
    }
    // The closing 1 marks the store as present; with 0 there the reader takes the executable as
    // having none. Closing is checked too, since buffered bytes may fail to reach the disk only
    // then.
    if (!out.writeU32(std::uint32_t(length)) || !out.writeU32(1) || !out.file.close()) {
        error_ = "cannot write the store";
        return false;
    }
    return true;
}

} // namespace lumox::package
