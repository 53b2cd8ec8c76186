// Bounds-checked reading of module bytes: big-endian numbers inside sections, little-endian
// directory words and doubles. Every read reports failure instead of running past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lumox {

// Walks over bytes that it does not own, so they must outlive the reader and also the pointers and
// views that readBytes and readCString hand out. position_ never passes size_, which keeps the
// unsigned subtraction in remaining() from wrapping. Reads check the length before they touch
// anything, so a failed read leaves both the position and the output as they were.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }
    bool atEnd() const { return position_ >= size_; }

    bool readU8(std::uint8_t& out) {
        if (remaining() < 1) return false;
        out = data_[position_++];
        return true;
    }
    bool readBigU16(std::uint16_t& out) {
        if (remaining() < 2) return false;
        // The first byte is the high one: 0x12 0x34 gives 0x1234.
        out = static_cast<std::uint16_t>(data_[position_] << 8 | data_[position_ + 1]);
        position_ += 2;
        return true;
    }
    bool readBigU32(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) out = out << 8 | data_[position_ + i];
        position_ += 4;
        return true;
    }
    bool readBigU64(std::uint64_t& out) {
        if (remaining() < 8) return false;
        out = 0;
        for (int i = 0; i < 8; ++i) out = out << 8 | data_[position_ + i];
        position_ += 8;
        return true;
    }
    bool readLittleU32(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = 0;
        // Going from the last byte down puts the first byte lowest: 04 03 02 01 gives 0x01020304.
        for (int i = 3; i >= 0; --i) out = out << 8 | data_[position_ + i];
        position_ += 4;
        return true;
    }
    bool readLittleDouble(double& out) {
        if (remaining() < 8) return false;
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | data_[position_ + i];
        // The bit pattern is copied, not converted, so the double is exactly the one written.
        std::memcpy(&out, &bits, sizeof out);
        position_ += 8;
        return true;
    }
    // n raw bytes.
    bool readBytes(std::size_t n, const std::uint8_t*& out) {
        if (remaining() < n) return false;
        out = data_ + position_;
        position_ += n;
        return true;
    }
    // Bytes up to a NUL (consumed, not part of the text); false without a NUL or beyond maxLength.
    bool readCString(std::size_t maxLength, std::string_view& out) {
        // The search covers only the remaining bytes, so text without a terminator fails here.
        const void* nul = std::memchr(data_ + position_, 0, remaining());
        if (nul == nullptr) return false;
        const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (data_ + position_));
        if (length > maxLength) return false;
        out = std::string_view(reinterpret_cast<const char*>(data_ + position_), length);
        // For "ab" and its NUL the text has length 2 and the position moves by 3.
        position_ += length + 1;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace lumox
