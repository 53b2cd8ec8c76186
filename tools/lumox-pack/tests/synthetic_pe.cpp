/*
 * Builds a PE32 image as one growing byte vector. The sections are gathered first because their
 * count sizes the headers; the header fields are then written into zeroed bytes, so a field not
 * set stays zero. Each section's data is appended as its table entry is filled, and the symbols
 * follow the last section.
 */
#include "tools/lumox-pack/tests/synthetic_pe.h"

#include "tools/lumox-pack/pe/pe_image.h"
#include "tools/lumox-pack/pe/resource_layout.h"

#include <cstring>

namespace lumox::pack::testing {
namespace {

constexpr std::uint32_t kFileAlign = 0x200, kSectionAlign = 0x1000;

// Rounds up to a multiple of a, which must not be zero: 0x345 with 0x200 gives 0x400, while 0x400
// stays.
std::size_t alignUp(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

struct Section {
    const char* name;
    Bytes data;
    std::uint32_t characteristics;
};

} // namespace

Bytes makeSyntheticPe(const SyntheticPe& spec) {
    std::vector<Section> sections;
    sections.push_back({".text", Bytes(0x345, 0xC3), 0x60000020});
    // The resource layout needs its final address before the loop assigns any. This holds while
    // .text comes first and fits in one 0x1000 page.
    const std::uint32_t resourceRva = kSectionAlign * 2;
    if (spec.withResources) sections.push_back({".rsrc", layoutResources(spec.resources, resourceRva), 0x40000040});
    if (!spec.resourcesLast) sections.push_back({".reloc", Bytes(0x24, 0x5A), 0x42000040});

    const std::size_t peAt = 0x80, optionalSize = 224;
    // Leaves room for two more section headers: with three sections, 0x240 bytes round up to
    // 0x400.
    const std::size_t headers = alignUp(peAt + 24 + optionalSize + 40 * (sections.size() + 2), kFileAlign);
    Bytes out(headers, 0);
    out[0] = 'M';
    out[1] = 'Z';
    pePutU32(out, 0x3C, peAt);
    std::memcpy(&out[peAt], "PE\0\0", 4);
    const std::size_t coff = peAt + 4, opt = coff + 20;
    pePutU16(out, coff, 0x14C);
    pePutU16(out, coff + 2, std::uint16_t(sections.size()));
    pePutU16(out, coff + 16, optionalSize);
    pePutU16(out, coff + 18, 0x0102);
    pePutU16(out, opt, 0x10B);
    pePutU32(out, opt + 28, 0x400000);
    pePutU32(out, opt + 32, kSectionAlign);
    pePutU32(out, opt + 36, kFileAlign);
    pePutU32(out, opt + 60, std::uint32_t(headers));
    pePutU16(out, opt + 68, 2);
    pePutU32(out, opt + 92, 16);

    std::uint32_t rva = kSectionAlign;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const std::size_t h = opt + optionalSize + 40 * i;
        std::memcpy(&out[h], s.name, std::strlen(s.name));
        pePutU32(out, h + 8, std::uint32_t(s.data.size()));
        pePutU32(out, h + 12, rva);
        pePutU32(out, h + 16, std::uint32_t(alignUp(s.data.size(), kFileAlign)));
        // The vector is padded to kFileAlign before each pass, so its size is this section's file
        // offset.
        pePutU32(out, h + 20, std::uint32_t(out.size()));
        pePutU32(out, h + 36, s.characteristics);
        if (std::strcmp(s.name, ".rsrc") == 0) {
            pePutU32(out, opt + 96 + 8 * kDirectoryResources, rva);
            pePutU32(out, opt + 96 + 8 * kDirectoryResources + 4, std::uint32_t(s.data.size()));
        }
        out.insert(out.end(), s.data.begin(), s.data.end());
        out.resize(alignUp(out.size(), kFileAlign), 0);
        rva += std::uint32_t(alignUp(s.data.size(), kSectionAlign));
    }
    // The address after the last section, already rounded to kSectionAlign, is the image size.
    pePutU32(out, opt + 56, rva);
    if (spec.withSymbols) {
        pePutU32(out, coff + 8, std::uint32_t(out.size()));
        pePutU32(out, coff + 12, 2);
        // Two 18-byte symbol records, then a string table whose length of 8 counts its own four
        // bytes.
        Bytes symbols(36, 0x11);
        symbols.insert(symbols.end(), {8, 0, 0, 0, 'a', 'b', 'c', 0});
        out.insert(out.end(), symbols.begin(), symbols.end());
    }
    return out;
}

ResourceTree playerLikeResources() {
    ResourceTree tree;
    tree.put({ResourceKey::number(3), ResourceKey::number(1), 0x409, 0, Bytes(40, 1)});
    tree.put({ResourceKey::number(3), ResourceKey::number(2), 0x409, 0, Bytes(104, 2)});
    tree.put({ResourceKey::number(14), ResourceKey::number(128), 0x409, 0, Bytes(34, 3)});
    tree.put({ResourceKey::number(16), ResourceKey::number(1), 0x409, 1200, Bytes(524, 4)});
    return tree;
}

} // namespace lumox::pack::testing
