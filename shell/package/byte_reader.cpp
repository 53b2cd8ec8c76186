/*
 * Each read first asks take() whether enough bytes remain and moves position_ only after it
 * agrees, so a failed read consumes nothing.
 */
#include "shell/package/byte_reader.h"

namespace lumox::package {

bool ByteReader::take(std::size_t count) {
    // Comparing with the remainder avoids the overflow that position_ + count could cause.
    if (failed_ || count > data_.size() - position_) {
        failed_ = true;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8() {
    if (!take(1)) return 0;
    return data_[position_++];
}

std::uint16_t ByteReader::u16() {
    if (!take(2)) return 0;
    const std::uint16_t v = std::uint16_t(data_[position_] | data_[position_ + 1] << 8);
    position_ += 2;
    return v;
}

std::uint32_t ByteReader::u32() {
    if (!take(4)) return 0;
    std::uint32_t v = 0;
    // Starts at the highest byte: 78 56 34 12 becomes 0x12345678.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[position_ + i];
    position_ += 4;
    return v;
}

// The result is a view into the caller's buffer, valid only as long as that buffer.
ByteSpan ByteReader::bytes(std::size_t count) {
    if (!take(count)) return {};
    const ByteSpan view = data_.subspan(position_, count);
    position_ += count;
    return view;
}

} // namespace lumox::package
