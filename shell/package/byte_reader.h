// Little-endian reads over a byte buffer with a sticky failure: a read past the end fails, yields
// zeros, and leaves the reader failed, so a record parser checks once at the end.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <cstdint>

namespace lumox::package {

using crypto::Bytes;
using crypto::ByteSpan;

class ByteReader {
public:
    explicit ByteReader(ByteSpan data) : data_(data) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return std::int32_t(u32()); }
    // The next `count` bytes, or an empty view (and failure) when fewer remain.
    ByteSpan bytes(std::size_t count);

    std::size_t remaining() const { return failed_ ? 0 : data_.size() - position_; }
    std::size_t position() const { return position_; }
    bool ok() const { return !failed_; }
    void fail() { failed_ = true; }

private:
    bool take(std::size_t count);

    ByteSpan data_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

} // namespace lumox::package
