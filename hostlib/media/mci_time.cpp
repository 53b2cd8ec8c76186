/*
 * Packs small numbers into one 32-bit word and takes single bytes back out, with unsigned shifts
 * throughout so that a high top byte never smears its sign.
 */
#include "hostlib/media/mci_time.h"

namespace lumox::media {

std::int64_t PackedField(std::int64_t packed, int index) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(packed) >> (8 * index)) & 0xFF);
}

std::int64_t PackThree(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::uint32_t packed = (static_cast<std::uint32_t>(a) & 0xFF) |
                                 ((static_cast<std::uint32_t>(b) & 0xFFFF) << 8) |
                                 ((static_cast<std::uint32_t>(c) & 0xFF) << 16);
    return packed;
}

std::int64_t PackFour(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    const std::uint32_t packed = static_cast<std::uint32_t>(PackThree(a, b, c)) |
                                 ((static_cast<std::uint32_t>(d) & 0xFF) << 24);
    // Widening from an unsigned 32-bit value fills the upper half with zeros: d = 0xFF gives
    // 0xFF000000.
    return packed;
}

} // namespace lumox::media
