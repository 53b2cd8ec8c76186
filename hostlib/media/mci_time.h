// MCI's packed time formats (hours-minutes-seconds, minutes-seconds-frames and
// tracks-minutes-seconds-frames): one field a byte, the first field in the low byte.
#pragma once

#include <cstdint>

namespace lumox::media {

// Byte `index` (0 for bits 0-7 ... 3 for bits 24-31) of a packed time.
std::int64_t PackedField(std::int64_t packed, int index);

// a | b << 8 | c << 16, with b kept to 16 bits as MCI's own packing macros do.
std::int64_t PackThree(std::int64_t a, std::int64_t b, std::int64_t c);

// The same with d in bits 24-31, read as an unsigned 32-bit value.
std::int64_t PackFour(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

} // namespace lumox::media
