/*
 * Reads an image's resource directory into a flat ResourceTree. readResources finds the bytes that
 * may hold the tables and starts the walker at the root; the walker descends through type, name
 * and language, carrying one item that each level fills in part. At the bottom it copies the data
 * out of the image into the tree. The first error ends the whole walk, and the partly filled tree
 * is then discarded.
 */
#include "tools/lumox-pack/pe/resource_reader.h"

namespace lumox::pack {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kDirectoryHeader = 16;
constexpr std::size_t kDirectoryEntry = 8;
constexpr std::size_t kDataEntry = 16;
// Entries may share their targets, so a small directory can name a great many items; real
// executables hold a few hundred at most.
constexpr std::size_t kMaxItems = 10000;

// Keeps references to the image and the tree and a view of the directory bytes, so all of them
// must outlive it.
class DirectoryWalker {
public:
    DirectoryWalker(const PeImage& image, ByteSpan directory, ResourceTree& tree)
        : image_(image), directory_(directory), tree_(tree) {}

    // Handles one table and calls itself for subdirectories. Offsets count from the start of the
    // directory. The limit of three levels also ends a walk through tables that point back at
    // themselves.
    bool walk(std::size_t offset, int level, ResourceItem& item) {
        if (level > 2 || offset > directory_.size() || directory_.size() - offset < kDirectoryHeader) {
            return fail("a resource directory lies outside the resource data");
        }
        const std::size_t count = std::size_t(peU16(directory_, offset + 12)) + peU16(directory_, offset + 14);
        const std::size_t entries = offset + kDirectoryHeader;
        // Dividing the remaining space avoids overflow: 40 bytes after the header allow at most 5
        // entries.
        if (count > (directory_.size() - entries) / kDirectoryEntry) {
            return fail("a resource directory has more entries than the resource data holds");
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t name = peU32(directory_, entries + i * kDirectoryEntry);
            const std::uint32_t target = peU32(directory_, entries + i * kDirectoryEntry + 4);
            ResourceKey key;
            // The high bit tells a name's offset from a number, of which the low 16 bits are kept.
            if (name & kHighBit) {
                if (!readName(name & ~kHighBit, key.name)) return false;
            } else {
                key.id = std::uint16_t(name);
            }
            // Each level overwrites just its own field, so the values set by the levels above
            // still hold for all entries below them.
            if (level == 0) item.type = key;
            if (level == 1) item.name = key;
            if (level == 2) item.language = key.id;
            // The high bit marks a subdirectory, allowed only above the language level. Data is
            // allowed only at that level, so each stored item has all three keys.
            if (target & kHighBit) {
                if (level == 2) return fail("a resource directory is nested too deep");
                if (!walk(target & ~kHighBit, level + 1, item)) return false;
            } else {
                if (level != 2) return fail("resource data at the wrong directory level");
                if (!readData(target, item)) return false;
            }
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(const char* message) {
        error_ = message;
        return false;
    }

    bool readName(std::size_t offset, std::u16string& name) {
        if (offset > directory_.size() || directory_.size() - offset < 2) return fail("a resource name lies outside the resource data");
        const std::size_t length = peU16(directory_, offset);
        // The length counts UTF-16 units, hence the division by two. An empty name is refused.
        if (length == 0 || length > (directory_.size() - offset - 2) / 2) {
            return fail("a resource name lies outside the resource data");
        }
        name.clear();
        for (std::size_t i = 0; i < length; ++i) name += char16_t(peU16(directory_, offset + 2 + 2 * i));
        return true;
    }

    bool readData(std::size_t offset, ResourceItem& item) {
        if (offset > directory_.size() || directory_.size() - offset < kDataEntry) {
            return fail("a resource data entry lies outside the resource data");
        }
        // The count runs over the whole walk, not per directory, and is tested before the data is
        // copied, so shared targets cannot multiply the memory used.
        if (++items_ > kMaxItems) return fail("the resource directory names too many items");
        const std::uint32_t rva = peU32(directory_, offset);
        const std::uint32_t size = peU32(directory_, offset + 4);
        // Unlike the other links this is an address in the image, so the data may lie in a
        // different section from the tables.
        const std::optional<ByteSpan> data = image_.bytesAt(rva, size);
        if (!data) return fail("resource data lies outside the image");
        // The walk goes on using item for the next entries, so the data and code page go into a
        // copy.
        ResourceItem copy = item;
        copy.codePage = peU32(directory_, offset + 8);
        copy.data.assign(data->begin(), data->end());
        tree_.put(std::move(copy));
        return true;
    }

    const PeImage& image_;
    ByteSpan directory_;
    ResourceTree& tree_;
    std::string error_;
    std::size_t items_ = 0;
};

} // namespace

std::optional<ResourceTree> readResources(const PeImage& image, std::string& error) {
    ResourceTree tree;
    const PeDirectory dir = image.directory(kDirectoryResources);
    // An image without resources gives an empty tree, not an error.
    if (dir.rva == 0 || dir.size == 0) return tree;
    // The directory runs to the end of its section: some linkers give a size that counts only
    // the tables, with the data after them.
    const PeSection* section = image.sectionAt(dir.rva);
    if (!section) {
        error = "the resource directory lies outside every section";
        return std::nullopt;
    }
    const std::uint32_t within = dir.rva - section->virtualAddress;
    // A directory 0x100 into a section with 0x800 raw bytes gets 0x700 bytes. If it starts past
    // the raw data, bytesAt refuses it; exactly at the end, the view is empty and the walk fails
    // on the root.
    const std::optional<ByteSpan> bytes = image.bytesAt(dir.rva, section->rawSize > within ? section->rawSize - within : 0);
    if (!bytes) {
        error = "the resource directory lies outside the file";
        return std::nullopt;
    }
    DirectoryWalker walker(image, *bytes, tree);
    ResourceItem item;
    if (!walker.walk(0, 0, item)) {
        error = walker.error();
        return std::nullopt;
    }
    return tree;
}

} // namespace lumox::pack
