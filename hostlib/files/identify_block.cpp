#include "hostlib/files/identify_block.h"

namespace lumox::files {
namespace {

std::uint32_t Word(std::span<const std::uint8_t> block, std::size_t index) {
    return block[2 * index] | (std::uint32_t(block[2 * index + 1]) << 8);
}

std::string Text(std::span<const std::uint8_t> block, std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t w = first; w <= last; ++w) {
        text.push_back(static_cast<char>(block[2 * w + 1]));
        text.push_back(static_cast<char>(block[2 * w]));
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

} // namespace

std::optional<DiskIdentity> ParseIdentifyBlock(std::span<const std::uint8_t> block) {
    if (block.size() < kIdentifyBlockSize) return std::nullopt;
    block = block.first(kIdentifyBlockSize);
    DiskIdentity identity;
    identity.modelNumber = Text(block, 27, 46);
    identity.serialNumber = Text(block, 10, 19);
    identity.revisionNumber = Text(block, 23, 26);
    const std::uint32_t general = Word(block, 0);
    identity.driveType = (general & 0x80) ? "Removable" : (general & 0x40) ? "Fixed" : "Unknown";
    identity.bufferSize = Word(block, 21) * 512;
    identity.cylinders = Word(block, 1);
    identity.heads = Word(block, 3);
    identity.sectors = Word(block, 6);
    return identity;
}

} // namespace lumox::files
