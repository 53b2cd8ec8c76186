/*
 * Serialises a compiled module into one byte vector. LineSection builds the line information
 * first, and its result is then passed to ModuleImage, which writes the directory and copies the
 * four sections behind it. Directory fields are little-endian, while the numbers inside the line
 * section are big-endian, so the two append helpers are not interchangeable.
 */
#include "engine/compiler/output/module_image.h"

#include <chrono>
#include <random>

namespace lumox::compiler {
namespace {

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The random upper bits of a directory kind.
std::uint32_t RandomKindBits() {
    // Seeded once, on the first call, and shared by all later ones; the same input therefore
    // usually gives images that differ in their directory kinds.
    static std::minstd_rand generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The shift leaves the low byte zero, so the caller can OR the section type into it.
    return static_cast<std::uint32_t>(generator()) << 8;
}

} // namespace

std::vector<std::uint8_t> LineSection(const std::string& sourceName, const std::vector<LineEntry>& lines) {
    std::vector<std::uint8_t> section;
    section.push_back(0x01);
    AppendBigEndian(section, static_cast<std::uint32_t>(sourceName.size()));
    section.insert(section.end(), sourceName.begin(), sourceName.end());
    // Each record takes 9 bytes: a tag and two 32-bit numbers. A 3-character name with 2 entries
    // gives 1 + 4 + 3 + 2 * 9 = 26 bytes.
    for (const LineEntry& entry : lines) {
        section.push_back(0x02);
        AppendBigEndian(section, entry.endOffset);
        AppendBigEndian(section, entry.line);
    }
    return section;
}

std::vector<std::uint8_t> ModuleImage(const CodeLayout& layout, const std::vector<std::uint8_t>& constants,
                                      const std::vector<std::uint8_t>& lines) {
    // The position in this array is the section's type number and also its place in the image; the
    // offsets below hold only while both loops use this order.
    const std::vector<std::uint8_t>* sections[] = {&layout.code, &constants, &layout.functionTable, &lines};
    std::vector<std::uint8_t> image = {'L', 'X', '1', 'b'};
    // Magic, four entries of 12 bytes and the terminator: 4 + 48 + 4 = 56. A further directory
    // entry would have to be counted here and in the loop bound.
    std::uint32_t offset = 4 + 4 * 12 + 4;
    for (std::uint32_t type = 0; type < 4; ++type) {
        const auto size = static_cast<std::uint32_t>(sections[type]->size());
        AppendLittleEndian(image, RandomKindBits() | type);
        AppendLittleEndian(image, offset);
        AppendLittleEndian(image, size);
        offset += size;
    }
    AppendLittleEndian(image, 0xFFFFFFFFu);
    for (const auto* section : sections) {
        image.insert(image.end(), section->begin(), section->end());
    }
    return image;
}

} // namespace lumox::compiler
