/*
 * Computes every offset first and writes afterwards, since tables point forward to things whose
 * places depend on the sizes before them. The sorted items are grouped into a tree of directories,
 * then places are given to the tables, data entries, names and data in turn. The final pass fills
 * a zeroed buffer from those places. Only the data entries depend on the section's address; the
 * other links are offsets from the section's start.
 */
#include "tools/lumox-pack/pe/resource_layout.h"

#include "tools/lumox-pack/pe/pe_image.h"

#include <map>

namespace lumox::pack {
namespace {

// Set in an entry's first field it marks a name offset instead of a number, and in the second a
// subdirectory instead of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000u;

std::size_t align8(std::size_t v) { return (v + 7) & ~std::size_t(7); }

// Equality drawn from the ordering alone: neither key comes before the other.
bool sameKey(const ResourceKey& a, const ResourceKey& b) { return !(a < b) && !(b < a); }

// One directory: its entries in order, each leading to a subdirectory or to an item.
struct Directory {
    struct Entry {
        ResourceKey key;
        std::size_t child = 0;             // index of the subdirectory
        const ResourceItem* item = nullptr; // at the language level
    };
    std::vector<Entry> entries;
    std::size_t offset = 0;
};

} // namespace

Bytes layoutResources(const ResourceTree& tree, std::uint32_t sectionRva) {
    const std::vector<const ResourceItem*> items = tree.sorted();

    // Directories in breadth-first order: the root, the type directories, the name directories.
    std::vector<Directory> dirs(1);
    std::vector<std::size_t> typeDirs, nameDirs;
    // One pass does the grouping, so items of equal type and name must be neighbours in the sorted
    // list. Two languages of one resource give one type directory, one name directory and two
    // entries in it.
    for (std::size_t i = 0; i < items.size();) {
        const ResourceItem* first = items[i];
        const std::size_t typeDir = dirs.size();
        // Growing the vector may move the directories, so they are referred to by index and never
        // by a kept reference.
        dirs.emplace_back();
        dirs[0].entries.push_back({first->type, typeDir, nullptr});
        typeDirs.push_back(typeDir);
        while (i < items.size() && sameKey(items[i]->type, first->type)) {
            const ResourceItem* named = items[i];
            const std::size_t nameDir = dirs.size();
            dirs.emplace_back();
            dirs[typeDir].entries.push_back({named->name, nameDir, nullptr});
            nameDirs.push_back(nameDir);
            while (i < items.size() && sameKey(items[i]->type, first->type) && sameKey(items[i]->name, named->name)) {
                dirs[nameDir].entries.push_back({ResourceKey::number(items[i]->language), 0, items[i]});
                ++i;
            }
        }
    }

    std::size_t offset = 0;
    auto place = [&](std::size_t index) {
        dirs[index].offset = offset;
        // A table is a 16-byte header and 8 bytes per entry. A single item with numeric keys puts
        // its tables at 0, 24 and 48, its data entry at 72 and its data at 88.
        offset += 16 + 8 * dirs[index].entries.size();
    };
    place(0);
    for (std::size_t d : typeDirs) place(d);
    for (std::size_t d : nameDirs) place(d);
    const std::size_t dataEntries = offset;
    offset += 16 * items.size();

    // Names, each once.
    std::map<std::u16string, std::size_t> names;
    for (const auto& dir : dirs) {
        for (const auto& entry : dir.entries) {
            if (entry.key.isName() && !names.count(entry.key.name)) {
                names[entry.key.name] = offset;
                // A 16-bit length and then the UTF-16 units, without a terminator: a two-letter
                // name takes 6 bytes.
                offset += 2 + 2 * entry.key.name.size();
            }
        }
    }
    std::vector<std::size_t> dataOffsets;
    for (const ResourceItem* item : items) {
        offset = align8(offset);
        dataOffsets.push_back(offset);
        offset += item->data.size();
    }

    // An empty item last would start where the section ends, an address outside the section
    // that readers refuse: the section then reaches one boundary further.
    std::size_t size = align8(offset);
    // In the single-item example, empty data starts at 88 and the size is 88 too, so it grows to
    // 96. Five bytes of data end at 93 and give 96 without this.
    if (!dataOffsets.empty() && dataOffsets.back() == size) size += 8;
    Bytes out(size, 0);
    // Runs over all directories without a reset. It stays in step with the items because the name
    // directories were created in item order.
    std::size_t itemIndex = 0;
    for (const auto& dir : dirs) {
        std::uint16_t named = 0, numbered = 0;
        // The format wants named entries ahead of numbered ones. Nothing is reordered here, so the
        // sorted list has to provide that.
        for (const auto& entry : dir.entries) (entry.key.isName() ? named : numbered)++;
        pePutU16(out, dir.offset + 12, named);
        pePutU16(out, dir.offset + 14, numbered);
        std::size_t at = dir.offset + 16;
        for (const auto& entry : dir.entries) {
            pePutU32(out, at, entry.key.isName() ? kHighBit | std::uint32_t(names[entry.key.name]) : entry.key.id);
            if (entry.item) {
                const std::size_t dataEntry = dataEntries + 16 * itemIndex;
                pePutU32(out, at + 4, std::uint32_t(dataEntry));
                // This field is an address in the loaded image, so the section's own address is
                // added.
                pePutU32(out, dataEntry, sectionRva + std::uint32_t(dataOffsets[itemIndex]));
                pePutU32(out, dataEntry + 4, std::uint32_t(entry.item->data.size()));
                pePutU32(out, dataEntry + 8, entry.item->codePage);
                std::copy(entry.item->data.begin(), entry.item->data.end(), out.begin() + std::ptrdiff_t(dataOffsets[itemIndex]));
                ++itemIndex;
            } else {
                pePutU32(out, at + 4, kHighBit | std::uint32_t(dirs[entry.child].offset));
            }
            at += 8;
        }
    }
    for (const auto& [name, at] : names) {
        pePutU16(out, at, std::uint16_t(name.size()));
        for (std::size_t i = 0; i < name.size(); ++i) pePutU16(out, at + 2 + 2 * i, name[i]);
    }
    return out;
}

} // namespace lumox::pack
