/*
 * Extracts fields of up to 32 bits, highest bit first, at a bit position that signed and unsigned
 * reads share.
 */
#include "shell/swf/bit_reader.h"

namespace lumox::swf {

bool BitReader::readUnsigned(unsigned count, std::uint32_t& value) {
    // Checked before any bit is consumed, so a failed read also leaves the position alone.
    if (count > 32 || bitPosition_ + count > bytes_.size() * 8)
        return false;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < count; ++i, ++bitPosition_) {
        // Position 10 lies in byte 1 and is shifted down by 5.
        const unsigned bit = (bytes_[bitPosition_ / 8] >> (7 - bitPosition_ % 8)) & 1u;
        result = (result << 1) | bit;
    }
    value = result;
    return true;
}

bool BitReader::readSigned(unsigned count, std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!readUnsigned(count, raw))
        return false;
    if (count == 0) {
        value = 0;
        return true;
    }
    // Sign-extend from bit count-1 without shifting into the sign bit of a signed type.
    const std::uint64_t sign = std::uint64_t{1} << (count - 1);
    // With 5 bits, raw 30 and sign 16 give 14 - 16 = -2.
    const std::int64_t extended = static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
    value = static_cast<std::int32_t>(extended);
    return true;
}

} // namespace lumox::swf
