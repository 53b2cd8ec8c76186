// The digits of a 64-bit integer in a radix from 2 to 36, lower-case letters: radix 10 writes a
// "-" for negative values, every other radix the two's-complement bit pattern as an unsigned
// number. A radix outside 2 to 36 is taken as 10.
#pragma once

#include <cstdint>
#include <string>

namespace lumox::corelib {

std::string IntegerInRadix(std::int64_t value, std::int64_t radix);

} // namespace lumox::corelib
