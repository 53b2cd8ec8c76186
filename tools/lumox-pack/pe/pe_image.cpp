/*
 * Turns file bytes into a checked view of a PE image and answers questions about addresses in it.
 * parse walks from the DOS header to the PE signature, the optional header and the section table,
 * refusing the file at the first thing that does not fit. The lookups afterwards rely on those
 * checks: sectionAt maps an address to a section, and bytesAt builds on it to reach file bytes.
 * The little-endian helpers serve this class as well as the code that lays out and rewrites
 * resources.
 */
#include "tools/lumox-pack/pe/pe_image.h"

#include <algorithm>

namespace lumox::pack {

std::uint16_t peU16(ByteSpan bytes, std::size_t offset) {
    return std::uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t peU32(ByteSpan bytes, std::size_t offset) {
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
           std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

void pePutU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = std::uint8_t(value);
    bytes[offset + 1] = std::uint8_t(value >> 8);
}

void pePutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

namespace {

// The optional header's magic tells 32-bit images from 64-bit ones.
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kSectionHeader = 40;

// Rounding by mask needs a single set bit. Zero is refused too.
bool isPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

} // namespace

// Takes over the bytes, and all offsets stored later are positions in them. The fields are filled
// in file order, each read following the check that covers it.
std::optional<PeImage> PeImage::parse(Bytes file, std::string& error) {
    PeImage image;
    image.bytes_ = std::move(file);
    const ByteSpan b = image.bytes_;
    // The DOS header is 0x40 bytes long, so this also covers the four-byte read at 0x3C.
    if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') {
        error = "not a Windows executable (no MZ header)";
        return std::nullopt;
    }
    const std::size_t pe = peU32(b, 0x3C);
    // The 24 bytes are the 4-byte signature and the 20-byte COFF header. Comparing what remains
    // after pe avoids a sum that could overflow.
    if (pe > b.size() || b.size() - pe < 24 || b[pe] != 'P' || b[pe + 1] != 'E' || b[pe + 2] || b[pe + 3]) {
        error = "not a PE image (no PE signature)";
        return std::nullopt;
    }
    image.coffHeaderOffset_ = pe + 4;
    const std::size_t sectionCount = peU16(b, pe + 6);
    image.symbolOffset_ = peU32(b, pe + 12);
    image.symbolCount_ = peU32(b, pe + 16);
    const std::size_t optionalSize = peU16(b, pe + 20);
    const std::size_t optional = pe + 24;
    image.optionalHeaderOffset_ = optional;
    // With 96 bytes present, the fixed fields read below, up to offset 63, are inside the header.
    if (optionalSize < 96 || optional + optionalSize > b.size()) {
        error = "the optional header is missing or truncated";
        return std::nullopt;
    }
    const std::uint16_t magic = peU16(b, optional);
    // The 64-bit header has wider fields ahead of the directory count, which moves it from 92 to
    // 108. Zero marks an unknown magic.
    const std::size_t countAt = magic == kMagicPe32 ? 92 : magic == kMagicPe32Plus ? 108 : 0;
    if (countAt == 0 || optionalSize < countAt + 4) {
        error = "unknown optional header";
        return std::nullopt;
    }
    image.sectionAlignment_ = peU32(b, optional + 32);
    image.fileAlignment_ = peU32(b, optional + 36);
    image.sizeOfHeaders_ = peU32(b, optional + 60);
    image.directoriesOffset_ = optional + countAt + 4;
    // The claimed count is cut to the slots the header has room for. A PE32 header of 224 bytes
    // holds (224 - 92 - 4) / 8 = 16, whatever larger number it states.
    image.directoryCount_ = std::min<std::size_t>(peU32(b, optional + countAt), (optionalSize - countAt - 4) / 8);
    // The security slot is the highest one the rewriter writes, so requiring it here keeps those
    // writes inside the header.
    if (!isPowerOfTwo(image.fileAlignment_) || !isPowerOfTwo(image.sectionAlignment_) ||
        image.directoryCount_ <= kDirectorySecurity) {
        error = "bad alignment or data directory in the optional header";
        return std::nullopt;
    }
    const std::size_t table = optional + optionalSize;
    if (table + sectionCount * kSectionHeader > b.size()) {
        error = "the section table is truncated";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t h = table + i * kSectionHeader;
        PeSection s;
        const auto* name = reinterpret_cast<const char*>(&b[h]);
        // A name of eight full bytes has no terminator, so the search stops at the eighth.
        s.name.assign(name, std::find(name, name + 8, '\0'));
        s.virtualSize = peU32(b, h + 8);
        s.virtualAddress = peU32(b, h + 12);
        s.rawSize = peU32(b, h + 16);
        s.rawOffset = peU32(b, h + 20);
        s.characteristics = peU32(b, h + 36);
        s.headerOffset = h;
        // A section without raw data may carry any offset, so only sections with data are checked.
        // Other code must test rawSize before using rawOffset.
        if (s.rawSize != 0 && (s.rawOffset > b.size() || s.rawSize > b.size() - s.rawOffset)) {
            error = "section " + s.name + " lies outside the file";
            return std::nullopt;
        }
        image.sections_.push_back(s);
    }
    image.sectionTableEnd_ = table + sectionCount * kSectionHeader;
    // The headers' size is what a rewrite keeps of them and where section data may begin.
    if (image.sizeOfHeaders_ < image.sectionTableEnd_) {
        error = "the size of the headers leaves out part of the section table";
        return std::nullopt;
    }
    return image;
}

// A slot the header lacks reads as address 0 and size 0, just like an empty one.
PeDirectory PeImage::directory(std::size_t index) const {
    if (index >= directoryCount_) return {};
    return {peU32(bytes_, directoryOffset(index)), peU32(bytes_, directoryOffset(index) + 4)};
}

// Takes the highest end of raw data, whatever the table's order. With no raw data the image ends
// with its headers.
std::size_t PeImage::imageDataEnd() const {
    std::size_t end = sizeOfHeaders_;
    for (const auto& s : sections_) {
        if (s.rawSize != 0) end = std::max<std::size_t>(end, std::size_t(s.rawOffset) + s.rawSize);
    }
    return std::min(end, bytes_.size());
}

// The symbol records are followed by a string table whose first four bytes give its size,
// themselves included. Ten symbols and a string size of 4 give 10 * 18 + 4 = 184 bytes. A size
// below 4 or past the file's end yields none.
std::optional<ByteSpan> PeImage::symbolTable() const {
    if (symbolOffset_ == 0 || symbolOffset_ >= bytes_.size()) return std::nullopt;
    const std::uint64_t symbols = std::uint64_t(symbolCount_) * 18;
    if (symbols + 4 > bytes_.size() - symbolOffset_) return std::nullopt;
    const std::uint32_t strings = peU32(bytes_, std::size_t(symbolOffset_ + symbols));
    if (strings < 4 || strings > bytes_.size() - symbolOffset_ - symbols) return std::nullopt;
    return ByteSpan(bytes_).subspan(symbolOffset_, std::size_t(symbols + strings));
}

const PeSection* PeImage::sectionAt(std::uint32_t rva) const {
    for (const auto& s : sections_) {
        // Either size may be the larger: raw data is padded, and zero-filled memory has no raw
        // data. An address found here may therefore have no file bytes behind it.
        const std::uint32_t span = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) return &s;
    }
    return nullptr;
}

std::optional<ByteSpan> PeImage::bytesAt(std::uint32_t rva, std::uint32_t size) const {
    const PeSection* s = sectionAt(rva);
    if (!s) return std::nullopt;
    const std::uint32_t within = rva - s->virtualAddress;
    // Testing within first keeps the subtraction from wrapping. Addresses in the zero-filled part
    // of a section are refused here.
    if (within > s->rawSize || size > s->rawSize - within) return std::nullopt;
    return ByteSpan(bytes_).subspan(std::size_t(s->rawOffset) + within, size);
}

} // namespace lumox::pack
