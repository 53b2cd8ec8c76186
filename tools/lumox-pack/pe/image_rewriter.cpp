/*
 * Builds the new file from a parsed image and a resource tree in one pass. It first decides
 * whether the old resource section can be replaced where it stands or a further section is needed,
 * which fixes the address the resources are laid out for. Then it copies the bytes to keep,
 * appends the section, and patches the headers in the copy. The source image is never changed, and
 * the failures are all found before the output is begun.
 */
#include "tools/lumox-pack/pe/image_rewriter.h"

#include "tools/lumox-pack/pe/resource_layout.h"

#include <algorithm>
#include <cstring>

namespace lumox::pack {
namespace {

// Bit 0x40 is also what the sum of initialized data below tests for.
constexpr std::uint32_t kResourceCharacteristics = 0x40000040;  // initialized data, readable
constexpr std::size_t kSectionHeader = 40;

// Works only for powers of two, which PeImage::parse has checked. With alignment 0x200, 0x1201
// becomes 0x1400 and 0x1200 stays. The 64-bit result keeps a value near 4 GB from wrapping.
std::uint64_t alignUp(std::uint64_t v, std::uint32_t alignment) { return (v + alignment - 1) & ~std::uint64_t(alignment - 1); }

// Goes by address because the order of the section table is not relied on. Null when there are no
// sections.
const PeSection* lastByAddress(const std::vector<PeSection>& sections) {
    const PeSection* last = nullptr;
    for (const auto& s : sections) {
        if (!last || s.virtualAddress > last->virtualAddress) last = &s;
    }
    return last;
}

// Clears the header first, so a short name is padded with zeros and the fields not written here
// are zero.
void writeSectionHeader(Bytes& out, std::size_t at, const PeSection& s) {
    std::memset(&out[at], 0, kSectionHeader);
    std::memcpy(&out[at], s.name.data(), std::min<std::size_t>(8, s.name.size()));
    pePutU32(out, at + 8, s.virtualSize);
    pePutU32(out, at + 12, s.virtualAddress);
    pePutU32(out, at + 16, s.rawSize);
    pePutU32(out, at + 20, s.rawOffset);
    pePutU32(out, at + 36, s.characteristics);
}

} // namespace

std::optional<Bytes> rewriteResources(const PeImage& image, const ResourceTree& resources, std::string& error) {
    const auto& sections = image.sections();
    const PeSection* last = lastByAddress(sections);
    if (!last) {
        error = "the image has no sections";
        return std::nullopt;
    }
    const PeDirectory current = image.directory(kDirectoryResources);
    // An rva of 0 means the image has no resource directory, so a section is added.
    const PeSection* old = current.rva ? image.sectionAt(current.rva) : nullptr;
    // Rebuilding in place cuts the file at the old section's data, so no other section's data
    // (nor the headers) may lie at or after that point.
    bool othersBefore = old && image.sizeOfHeaders() <= old->rawOffset;
    for (const auto& s : sections) {
        if (othersBefore && &s != old && s.rawSize != 0 &&
            std::uint64_t(s.rawOffset) + s.rawSize > old->rawOffset) {
            othersBefore = false;
        }
    }
    // The section must be last by address so it can grow without running into another, must begin
    // with the directory so nothing ahead of it is lost, and must end the image's raw data.
    const bool inPlace = old && old == last && old->virtualAddress == current.rva && othersBefore &&
                         std::size_t(old->rawOffset) + old->rawSize == image.imageDataEnd();

    PeSection target;
    std::size_t headerAt = 0;
    std::size_t keepBytes = image.imageDataEnd();
    if (inPlace) {
        target = *old;
        headerAt = old->headerOffset;
        keepBytes = old->rawOffset;
    } else {
        // The added header needs 40 free bytes before the first raw data. A table ending at 0x270
        // with data from 0x400 has room, since 0x298 is below 0x400.
        headerAt = image.sectionTableEnd();
        std::size_t firstRaw = image.sizeOfHeaders();
        for (const auto& s : sections) {
            if (s.rawSize) firstRaw = std::min<std::size_t>(firstRaw, s.rawOffset);
        }
        if (headerAt + kSectionHeader > firstRaw) {
            error = "the headers have no room for another section";
            return std::nullopt;
        }
        target.name = ".rsrc";
        target.characteristics = kResourceCharacteristics;
        // After every section, and never over the headers.
        std::uint64_t end = image.sizeOfHeaders();
        for (const auto& s : sections) end = std::max<std::uint64_t>(end, std::uint64_t(s.virtualAddress) + std::max(s.virtualSize, s.rawSize));
        // An address past 4 GB is held at the maximum rather than wrapped to a low one. The image
        // size check below then rejects it.
        target.virtualAddress = std::uint32_t(std::min<std::uint64_t>(alignUp(end, image.sectionAlignment()), 0xFFFFFFFFu));
        // The new header must not run into the new data, whatever the headers claim.
        target.rawOffset = std::uint32_t(alignUp(std::max(keepBytes, headerAt + kSectionHeader), image.fileAlignment()));
    }

    // Data entries hold addresses rather than offsets, so the section's address must be settled
    // before the layout.
    const Bytes section = layoutResources(resources, target.virtualAddress);
    // The virtual size is exact while the raw size is padded: 0x1238 bytes take 0x1400 in the file
    // at alignment 0x200.
    target.virtualSize = std::uint32_t(section.size());
    target.rawSize = std::uint32_t(alignUp(section.size(), image.fileAlignment()));
    const std::uint64_t imageSize = alignUp(std::uint64_t(target.virtualAddress) + target.virtualSize, image.sectionAlignment());
    if (imageSize > 0xFFFFFFFFu || std::uint64_t(target.rawOffset) + target.rawSize > 0x7FFFFFFFu) {
        error = "the resources make the image larger than 4 GB";
        return std::nullopt;
    }

    Bytes out(image.bytes().begin(), image.bytes().begin() + std::ptrdiff_t(std::min(keepBytes, image.bytes().size())));
    // Fills the gap up to the new section when one is added. In place the length already matches.
    out.resize(target.rawOffset, 0);
    out.insert(out.end(), section.begin(), section.end());
    out.resize(std::size_t(target.rawOffset) + target.rawSize, 0);

    writeSectionHeader(out, headerAt, target);
    const std::size_t coff = image.coffHeaderOffset();
    if (!inPlace) {
        pePutU16(out, coff + 2, std::uint16_t(sections.size() + 1));
        // Tools that find resources by section name must meet the new section, not the old.
        for (const auto& s : sections) {
            if (s.name == ".rsrc") std::memcpy(&out[s.headerOffset], ".rsold\0\0", 8);
        }
    }

    const std::optional<ByteSpan> symbols = image.symbolTable();
    // The output's size before the append is the table's new offset. The symbol count in the
    // copied header still holds.
    if (symbols) {
        pePutU32(out, coff + 8, std::uint32_t(out.size()));
        out.insert(out.end(), symbols->begin(), symbols->end());
    } else {
        pePutU32(out, coff + 8, 0);
        pePutU32(out, coff + 12, 0);
    }

    const std::size_t optional = image.optionalHeaderOffset();
    // Recounts the initialized data from the section table. A section replaced in place is left
    // out because its new size is added below, while an abandoned one still counts since its bytes
    // remain.
    std::uint64_t initialized = 0;
    for (const auto& s : sections) {
        if ((s.characteristics & 0x40) && !(inPlace && &s == old)) initialized += s.rawSize;
    }
    // These optional header offsets (8, 56, 64) are the same in PE32 and PE32+, so the magic need
    // not be looked at.
    pePutU32(out, optional + 8, std::uint32_t(std::min<std::uint64_t>(initialized + target.rawSize, 0xFFFFFFFFu)));
    pePutU32(out, optional + 56, std::uint32_t(imageSize));
    pePutU32(out, optional + 64, 0);  // checksum: not computed
    pePutU32(out, image.directoryOffset(kDirectoryResources), target.virtualAddress);
    pePutU32(out, image.directoryOffset(kDirectoryResources) + 4, target.virtualSize);
    // A signature covered the old bytes and lived after the image.
    pePutU32(out, image.directoryOffset(kDirectorySecurity), 0);
    pePutU32(out, image.directoryOffset(kDirectorySecurity) + 4, 0);
    return out;
}

} // namespace lumox::pack
