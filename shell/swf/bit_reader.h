// Reads big-endian bit fields (SWF RECT and friends) from a byte range, never past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumox::swf {

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Each read fails (returns false and leaves the value alone) when the bits are not there.
    bool readUnsigned(unsigned count, std::uint32_t& value);
    bool readSigned(unsigned count, std::int32_t& value);

    // Bytes consumed so far, counting a partly read byte as whole.
    std::size_t bytesUsed() const { return (bitPosition_ + 7) / 8; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t bitPosition_ = 0;
};

} // namespace lumox::swf
