// A PE image read from its file bytes: the headers the packaging tool changes, the section table
// and the resource directory. Every offset read from the file is checked against the bytes.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumox::pack {

using crypto::Bytes;
using crypto::ByteSpan;

struct PeSection {
    std::string name;  // up to 8 bytes
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
    std::uint32_t characteristics = 0;
    std::size_t headerOffset = 0;  // where its 40-byte header is in the file
};

struct PeDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

class PeImage {
public:
    // None with `error` set when the bytes are not a PE image this tool can rewrite.
    static std::optional<PeImage> parse(Bytes file, std::string& error);

    const Bytes& bytes() const { return bytes_; }
    const std::vector<PeSection>& sections() const { return sections_; }
    std::uint32_t fileAlignment() const { return fileAlignment_; }
    std::uint32_t sectionAlignment() const { return sectionAlignment_; }
    std::uint32_t sizeOfHeaders() const { return sizeOfHeaders_; }
    std::size_t optionalHeaderOffset() const { return optionalHeaderOffset_; }
    std::size_t coffHeaderOffset() const { return coffHeaderOffset_; }
    // Where the section table ends: a further header would go here.
    std::size_t sectionTableEnd() const { return sectionTableEnd_; }
    std::size_t directoryOffset(std::size_t index) const { return directoriesOffset_ + index * 8; }
    PeDirectory directory(std::size_t index) const;
    std::size_t directoryCount() const { return directoryCount_; }

    // The end of the last section's raw data: what follows is not part of the image.
    std::size_t imageDataEnd() const;
    // The COFF symbol and string table of unstripped images, when present within the file.
    std::optional<ByteSpan> symbolTable() const;
    std::uint32_t symbolTableOffset() const { return symbolOffset_; }

    // The file bytes behind [rva, rva + size), when they lie inside one section's raw data.
    std::optional<ByteSpan> bytesAt(std::uint32_t rva, std::uint32_t size) const;
    // The section holding the rva, or null.
    const PeSection* sectionAt(std::uint32_t rva) const;

private:
    Bytes bytes_;
    std::vector<PeSection> sections_;
    std::uint32_t fileAlignment_ = 0;
    std::uint32_t sectionAlignment_ = 0;
    std::uint32_t sizeOfHeaders_ = 0;
    std::size_t coffHeaderOffset_ = 0;
    std::size_t optionalHeaderOffset_ = 0;
    std::size_t directoriesOffset_ = 0;
    std::size_t directoryCount_ = 0;
    std::size_t sectionTableEnd_ = 0;
    std::uint32_t symbolOffset_ = 0;
    std::uint32_t symbolCount_ = 0;
};

// The data directory slots the tool touches.
constexpr std::size_t kDirectoryResources = 2;
constexpr std::size_t kDirectorySecurity = 4;

// Little-endian access to file bytes (bounds are the caller's).
std::uint16_t peU16(ByteSpan bytes, std::size_t offset);
std::uint32_t peU32(ByteSpan bytes, std::size_t offset);
void pePutU16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void pePutU32(Bytes& bytes, std::size_t offset, std::uint32_t value);

} // namespace lumox::pack
