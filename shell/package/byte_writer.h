// Little-endian writes into a growing byte buffer.
#pragma once

#include "hostlib/crypto/bytes.h"

#include <cstdint>

namespace lumox::package {

using crypto::Bytes;
using crypto::ByteSpan;

// Collects a record by appending; the finished bytes are read through data() or moved out with
// take().
class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void bytes(ByteSpan data);

    const Bytes& data() const { return bytes_; }
    // Hands the buffer over without copying, so it is the last call on a writer.
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

} // namespace lumox::package
