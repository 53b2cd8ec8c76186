/*
 * Appends integers lowest byte first, whatever the byte order of the machine, and copies byte runs
 * in one block.
 */
#include "shell/package/byte_writer.h"

#include <cstring>

namespace lumox::package {

void ByteWriter::u16(std::uint16_t v) {
    bytes_.push_back(std::uint8_t(v));
    bytes_.push_back(std::uint8_t(v >> 8));
}

void ByteWriter::bytes(ByteSpan data) {
    if (data.empty()) return;
    const std::size_t at = bytes_.size();
    // Growing may move the buffer, so `data` must not point into it.
    bytes_.resize(at + data.size());
    std::memcpy(bytes_.data() + at, data.data(), data.size());
}

void ByteWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace lumox::package
