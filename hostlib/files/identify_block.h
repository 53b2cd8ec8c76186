// The 512-byte identification block an ATA disk answers to IDENTIFY (256 little-endian 16-bit
// words): its texts give each word's high byte first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumox::files {

inline constexpr std::size_t kIdentifyBlockSize = 512;

struct DiskIdentity {
    std::string modelNumber;     // words 27-46
    std::string serialNumber;    // words 10-19
    std::string revisionNumber;  // words 23-26
    std::string driveType;       // word 0: bit 7 "Removable", else bit 6 "Fixed", else "Unknown"
    std::uint32_t bufferSize = 0;  // word 21 x 512
    std::uint32_t cylinders = 0;   // word 1
    std::uint32_t heads = 0;       // word 3
    std::uint32_t sectors = 0;     // word 6
};

// None when fewer than 512 bytes are given; nothing past them is read. Texts lose their trailing
// spaces (and trailing NULs, which unused fields hold).
std::optional<DiskIdentity> ParseIdentifyBlock(std::span<const std::uint8_t> block);

} // namespace lumox::files
